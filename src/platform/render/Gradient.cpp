/*
 * Evaluates a gradient by blending between the two keys around a time, and converts gradients to
 * and from JSON. Reading checks each key and then goes through setKeys, whose sorting the blend
 * depends on. Colour and alpha are separate lists with their own times, so they are searched
 * independently and joined only in the final result.
 */
#include "platform/render/Gradient.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// Needs at least one key, which evaluate checks beforehand, and keys sorted by time. The search
// stops at the first key at or after the time; with keys at 0.2 and 0.6, a time of 0.3 gives t =
// 0.1 / 0.4 = 0.25. Two keys at the same time make a hard step: the first holds at exactly that
// time, and the second starts the blend just after it.
template <class Key, class Value>
Value blend(const std::vector<Key>& keys, float time, Value (*valueOf)(const Key&)) {
    auto after =
        std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return key.time >= time; });
    if (after == keys.begin())
        return valueOf(keys.front());
    if (after == keys.end())
        return valueOf(keys.back());
    const Key& before = *(after - 1);
    float span = after->time - before.time;
    float t = span > 0.0f ? (time - before.time) / span : 1.0f;
    return valueOf(before) + (valueOf(*after) - valueOf(before)) * t;
}

Vec3 colorOf(const GradientColorKey& key) {
    return {key.color.r, key.color.g, key.color.b};
}
float alphaOf(const GradientAlphaKey& key) {
    return key.alpha;
}

void readTime(const nlohmann::json& key, float& time, FieldReader& r) {
    if (!key.is_object() || !key.contains("time"))
        r.fail("gradient keys as objects with a \"time\"");
    // The check above comes first because operator[] on a const JSON object requires the key to
    // exist.
    FieldCodec<float>::read(key["time"], time, r);
    if (time < 0.0f || time > 1.0f)
        r.fail("gradient key times in 0...1");
}

// One list of keys ("colorKeys" or "alphaKeys"): objects with a time and a value.
template <class Key, class Value>
std::vector<Key> readKeys(const nlohmann::json& j, const char* list, const char* valueName,
                          Value Key::*value, FieldReader& r) {
    std::vector<Key> keys;
    // A missing list is allowed and stays empty; evaluate then uses white or full alpha.
    if (!j.contains(list))
        return keys;
    if (!j[list].is_array())
        r.fail(std::string("\"") + list + "\" as an array of keys");
    for (const auto& entry : j[list]) {
        Key key;
        readTime(entry, key.time, r);
        if (!entry.contains(valueName))
            r.fail(std::string("a \"") + valueName + "\" in every key of \"" + list + "\"");
        FieldCodec<Value>::read(entry[valueName], key.*value, r);
        keys.push_back(key);
    }
    return keys;
}

} // namespace

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) {
        return a.time < b.time;
    };
    // The stable sort keeps keys of equal time in the order given, which decides the two sides of
    // a hard step.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Rgba Gradient::evaluate(float time) const {
    time = std::clamp(time, 0.0f, 1.0f);
    Vec3 color = colorKeys_.empty() ? Vec3(1.0f) : blend(colorKeys_, time, colorOf);
    float alpha = alphaKeys_.empty() ? 1.0f : blend(alphaKeys_, time, alphaOf);
    return {color.r, color.g, color.b, alpha};
}

void FieldCodec<Gradient>::read(const nlohmann::json& j, Gradient& out, FieldReader& r) {
    if (!j.is_object())
        r.fail(R"(a gradient {"colorKeys": [...], "alphaKeys": [...]})");
    auto colorKeys = readKeys(j, "colorKeys", "color", &GradientColorKey::color, r);
    auto alphaKeys = readKeys(j, "alphaKeys", "alpha", &GradientAlphaKey::alpha, r);
    out.setKeys(std::move(colorKeys), std::move(alphaKeys));
}

nlohmann::json FieldCodec<Gradient>::write(const Gradient& gradient, FieldWriter& w) {
    nlohmann::json colorKeys = nlohmann::json::array();
    for (const GradientColorKey& key : gradient.colorKeys())
        colorKeys.push_back({{"time", key.time}, {"color", FieldCodec<Rgba>::write(key.color, w)}});
    nlohmann::json alphaKeys = nlohmann::json::array();
    for (const GradientAlphaKey& key : gradient.alphaKeys())
        alphaKeys.push_back({{"time", key.time}, {"alpha", key.alpha}});
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    return {{"colorKeys", colorKeys}, {"alphaKeys", alphaKeys}};
}

} // namespace platform
