/*
 * Translates tween entries between JSON and memory, and copies them with the same result as a
 * write followed by a read. Reading goes key by key through KeyReader, which wraps the caller's
 * reader in an EntryReader so that a complaint names key and tween, and ends with the range checks
 * of problemOf. Copying takes a direct path when writesAsItIs and problemOf both allow it, and
 * otherwise goes through the codec. A new entry member therefore has to be added to the keys list,
 * the read, the write and the copy together.
 */
#include "platform/tween/TweenEntryCodec.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

using Entry = TweenAnimation::Entry;
using Animation = TweenAnimation::Animation;
using json = nlohmann::json;

// The position of a name is its enum value, for reading and writing alike: "scale" at index 1 is
// Animation::Scale. The order here must follow the enum.
constexpr std::array<std::string_view, 7> animationNames = {
    "move", "scale", "rotateBy", "punchScale", "punchRotation", "fade", "color"};
constexpr std::array<std::string_view, 3> loopTypeNames = {"restart", "yoyo", "incremental"};
// Reading refuses a key that is not in this list, even if code further down would read it.
constexpr std::array<std::string_view, 16> keys = {
    "id",       "animation",         "value",      "duration", "delay",   "ease",
    "loops",    "loopType",          "relative",   "from",     "vibrato", "elasticity",
    "property", "destroyOnComplete", "onComplete", "autoPlay"};

// The search is by exact spelling, case included; an unknown name gives nullopt, and the caller
// words the complaint.
template <class E, size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Passes references through, and names the key and the tween in every complaint.
class EntryReader : public FieldReader {
public:
    // Keeps a reference to the outer reader, so it must not outlive it; KeyReader makes one on the
    // stack for each key it reads.
    EntryReader(FieldReader& outer, std::string where) : outer_(outer), where_(std::move(where)) {}

    Object* object(const json& value, const ComponentKind* kind) override {
        return outer_.object(value, kind);
    }
    Object* asset(const json& value, std::type_index type) override {
        return outer_.asset(value, type);
    }
    [[noreturn]] void fail(const std::string& expected) override {
        outer_.fail(expected + " as " + where_);
        std::abort(); // not reached: fail() throws
    }

private:
    FieldReader& outer_;
    std::string where_;
};

// Reads the keys of one authored tween.
class KeyReader {
public:
    // The JSON entry and the reader are held by reference and must outlive this object; the
    // tween's id is copied for use in messages.
    KeyReader(const json& entry, FieldReader& reader, std::string tween)
        : entry_(entry), reader_(reader), tween_(std::move(tween)) {}

    template <class T>
    void read(const char* key, T& out, bool required = false) const {
        // An absent optional key leaves out as it was, which is how the defaults of Entry survive.
        // The test must also come before entry_[key], since indexing a const JSON object with a
        // missing key is undefined.
        if (!entry_.contains(key)) {
            if (required)
                reader_.fail(fmt::format("a key \"{}\" in tween \"{}\"", key, tween_));
            return;
        }
        EntryReader reader(reader_, where(key));
        FieldCodec<T>::read(entry_[key], out, reader);
    }

    template <class E>
    void readName(const char* key, std::optional<E> (*parse)(std::string_view), E& out,
                  const char* expected, bool required = false) const {
        // An absent required key goes on to read, which makes the complaint about it.
        if (!entry_.contains(key) && !required)
            return;
        std::string name;
        read(key, name, true);
        std::optional<E> value = parse(name);
        if (!value)
            reader_.fail(fmt::format("{}, not \"{}\", as {}", expected, name, where(key)));
        out = *value;
    }

    void check(bool ok, const char* key, const char* expected) const {
        if (!ok)
            reader_.fail(fmt::format("{} as {}", expected, where(key)));
    }

private:
    std::string where(const char* key) const {
        return fmt::format("\"{}\" of tween \"{}\"", key, tween_);
    }

    const json& entry_;
    FieldReader& reader_;
    std::string tween_;
};

// A value of a whole tween that reading refuses: its key and what it should be.
struct EntryProblem {
    const char* key;
    const char* expected;
};

// The first of the tween's values that reading refuses, in the order it checks them.
std::optional<EntryProblem> problemOf(const Entry& entry) {
    bool movesOrScales = entry.animation == Animation::Move || entry.animation == Animation::Scale;
    const std::pair<bool, EntryProblem> checks[] = {
        {entry.duration >= 0.0f, {"duration", "0 seconds or more"}},
        {entry.delay >= 0.0f, {"delay", "0 seconds or more"}},
        {entry.loops == -1 || entry.loops >= 1, {"loops", "-1 (for ever) or 1 or more"}},
        {entry.alpha >= 0.0f && entry.alpha <= 1.0f, {"value", "an alpha in [0, 1] (a fade)"}},
        {entry.vibrato >= 0, {"vibrato", "0 or more"}},
        {entry.elasticity >= 0.0f && entry.elasticity <= 1.0f,
         {"elasticity", "a number in [0, 1]"}},
        {!entry.from || movesOrScales, {"from", "false (from-mode needs a move or a scale)"}},
        {!entry.relative || entry.animation == Animation::Move,
         {"relative", "false (only moves are relative)"}},
    };
    for (const auto& [ok, problem] : checks) {
        if (!ok)
            return problem;
    }
    return std::nullopt;
}

std::optional<Animation> animationFromName(std::string_view name) {
    return fromName<Animation>(animationNames, name);
}
std::optional<LoopType> loopTypeFromName(std::string_view name) {
    return fromName<LoopType>(loopTypeNames, name);
}

} // namespace

// Builds a local entry and moves it to out at the very end, so a complaint, which throws, leaves
// out unchanged.
void FieldCodec<Entry>::read(const json& j, Entry& out, FieldReader& r) {
    // The id is checked before anything else because the later complaints name the tween by it.
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string())
        r.fail(R"(each tween as an object with an "id" string)");
    Entry entry;
    entry.id = j["id"].get<std::string>();
    KeyReader keyReader(j, r, entry.id);
    // Unknown keys are refused before the others are read, so a misspelt "duration" is reported
    // under its wrong spelling and not as a missing key.
    for (const auto& [key, value] : j.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            r.fail(fmt::format("only the keys {}, not \"{}\", in tween \"{}\"",
                               fmt::join(keys, ", "), key, entry.id));
    }
    // The animation has to be known first: it decides whether "value" is read as a single alpha, a
    // colour or a vector.
    keyReader.readName("animation", animationFromName, entry.animation,
                       "one of move, scale, rotateBy, punchScale, punchRotation, fade, color",
                       true);
    if (entry.animation == Animation::Fade)
        keyReader.read("value", entry.alpha, true);
    else if (entry.animation == Animation::Color)
        keyReader.read("value", entry.color, true);
    else
        keyReader.read("value", entry.value, true);
    keyReader.read("duration", entry.duration, true);
    keyReader.read("delay", entry.delay);
    keyReader.readName("ease", easeFromName, entry.ease,
                       R"(an ease name such as "linear", "outQuad" or "inOutBack")");
    keyReader.read("loops", entry.loops);
    keyReader.readName("loopType", loopTypeFromName, entry.loopType,
                       "one of restart, yoyo, incremental");
    keyReader.read("relative", entry.relative);
    keyReader.read("from", entry.from);
    keyReader.read("vibrato", entry.vibrato);
    keyReader.read("elasticity", entry.elasticity);
    keyReader.read("property", entry.property);
    keyReader.read("destroyOnComplete", entry.destroyOnComplete);
    keyReader.read("onComplete", entry.onComplete);
    keyReader.read("autoPlay", entry.autoPlay);

    // These checks wait until the keys are read because some of them compare two values, such as
    // from with animation. With loops at 0 in tween "Pulse", the message reads: -1 (for ever) or 1
    // or more as "loops" of tween "Pulse".
    if (std::optional<EntryProblem> problem = problemOf(entry))
        keyReader.check(false, problem->key, problem->expected);
    out = std::move(entry);
}

json FieldCodec<Entry>::write(const Entry& entry, FieldWriter& w) {
    // Just one of value, alpha and color is written, under the shared key "value"; the other two
    // are lost, and a later read gives them their defaults.
    json value = FieldCodec<Vec3>::write(entry.value, w);
    if (entry.animation == Animation::Fade)
        value = entry.alpha;
    else if (entry.animation == Animation::Color)
        value = FieldCodec<Rgba>::write(entry.color, w);
    // The nested braces become a JSON object because each inner list is a pair that starts with a
    // string. Members at their default are written too.
    return {{"id", entry.id},
            {"animation", animationNames[static_cast<size_t>(entry.animation)]},
            {"value", value},
            {"duration", entry.duration},
            {"delay", entry.delay},
            {"ease", easeName(entry.ease)},
            {"loops", entry.loops},
            {"loopType", loopTypeNames[static_cast<size_t>(entry.loopType)]},
            {"relative", entry.relative},
            {"from", entry.from},
            {"vibrato", entry.vibrato},
            {"elasticity", entry.elasticity},
            {"property", entry.property},
            {"destroyOnComplete", entry.destroyOnComplete},
            {"onComplete", FieldCodec<std::vector<MethodCall>>::write(entry.onComplete, w)},
            {"autoPlay", entry.autoPlay}};
}

namespace {

// Whether writing the tween and reading it back keeps every value and name as it is.
bool writesAsItIs(const Entry& entry) {
    // Tests the one value member that the animation uses, since write leaves out the others.
    bool values = true;
    if (entry.animation == Animation::Fade) {
        values = platform::readsAsWritten(entry.alpha);
    } else if (entry.animation == Animation::Color) {
        const Rgba& c = entry.color;
        values = platform::readsAsWritten(c.r) && platform::readsAsWritten(c.g) &&
                 platform::readsAsWritten(c.b) && platform::readsAsWritten(c.a);
    } else {
        for (int i = 0; i < 3; ++i)
            values = values && platform::readsAsWritten(entry.value[i]);
    }
    // The enum values are compared with the size of their name tables, and the ease must come back
    // from its own name. An ease name that does not parse gives nullopt, which never equals the
    // ease.
    return values && static_cast<size_t>(entry.animation) < animationNames.size() &&
           static_cast<size_t>(entry.loopType) < loopTypeNames.size() &&
           easeFromName(easeName(entry.ease)) == entry.ease &&
           platform::readsAsWritten(entry.duration) && platform::readsAsWritten(entry.delay) &&
           platform::readsAsWritten(entry.elasticity);
}

} // namespace

// The copy is made member by member as reading makes it (the one "value" member its animation
// uses, the others left at their defaults); a tween that does not write as it is, or that
// reading would refuse, goes the codec's way, so that the refusal reads the same.
void FieldCopy<Entry>::copy(const Entry& from, Entry& to, FieldCopier& c) {
    // Starts from the defaults, so a member not assigned below would be silently reset in the
    // copy.
    Entry entry;
    entry.id = from.id;
    entry.animation = from.animation;
    if (from.animation == Animation::Fade)
        entry.alpha = from.alpha;
    else if (from.animation == Animation::Color)
        entry.color = from.color;
    else
        entry.value = from.value;
    entry.duration = from.duration;
    entry.delay = from.delay;
    entry.ease = from.ease;
    entry.loops = from.loops;
    entry.loopType = from.loopType;
    entry.relative = from.relative;
    entry.from = from.from;
    entry.vibrato = from.vibrato;
    entry.elasticity = from.elasticity;
    entry.property = from.property;
    entry.destroyOnComplete = from.destroyOnComplete;
    entry.autoPlay = from.autoPlay;
    // The source is tested for exact writing, but the range checks look at the new entry. A move
    // whose unused alpha holds 3 still takes the direct path, because its copy has the default
    // alpha of 1.
    if (!writesAsItIs(from) || problemOf(entry)) {
        copyThroughCodec(from, to, c);
        return;
    }
    // The calls go the codec's way, read as reading names them in a complaint.
    if (!from.onComplete.empty()) {
        // The copier acts as reader and writer at once here. The wrapper gives complaints about a
        // call the same wording as KeyReader does.
        EntryReader reader(c, fmt::format("\"onComplete\" of tween \"{}\"", from.id));
        FieldCodec<std::vector<MethodCall>>::read(
            FieldCodec<std::vector<MethodCall>>::write(from.onComplete, c), entry.onComplete,
            reader);
    }
    to = std::move(entry);
}

} // namespace platform
