/*
 * Checks how property descriptors and value arrays become overrides on a renderer, and how two
 * colour animators change what it shows. SetUp opens two cubes that share one material, and most
 * results are read back from the renderers' property blocks. Overrides belong to one renderer and
 * one material slot, so objects sharing a material can still differ. RandomColor works through the
 * same blocks, while RandomColorStatic changes the renderer's own material; swingRange steps the
 * engine and measures the span of both.
 */
#include "feedback/MaterialPropertyBlockSetting.h"
#include "feedback/FeedbackFixture.h"

#include "feedback/RandomColor.h"
#include "feedback/RandomColorStatic.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <functional>

using namespace game;

namespace {

const Rgba red{1, 0, 0, 1};
const Rgba blue{0, 0, 1, 1};

// Two cubes sharing one material, each with its own property settings.
const std::string sharedScene = R"({"objects": [
    {"name": "First", "components": [{"type": "MeshFilter", "mesh": "builtin:cube"},
      {"type": "MeshRenderer", "materials": ["materials/shared.json", "materials/shared.json"]},
      {"type": "MaterialPropertyBlockSetting",
       "properties": ["_Color:Color.0", "_Glow:Float.1", "_Offset:Vector.0"],
       "propertyColors": [[0.1, 0.2, 0.3, 0.4], [9, 9, 9, 9], [9, 9, 9, 9], [9, 9, 9, 9],
                          [9, 9, 9, 9]],
       "propertyFloats": [0, 2.5],
       "propertyVectors": [[0, 0, 0, 0], [0, 0, 0, 0], [1, 2, 3, 4]]}]},
    {"name": "Second", "components": [{"type": "MeshFilter", "mesh": "builtin:cube"},
      {"type": "MeshRenderer", "materials": ["materials/shared.json"]},
      {"type": "MaterialPropertyBlockSetting", "properties": ["_Color:Color.0"]}]}
]})";

class MaterialPropertyBlockSettingTest : public FeedbackFixture {
protected:
    void SetUp() override {
        FeedbackFixture::SetUp();
        open({{"scenes/shared.json", sharedScene}});
        step();
    }
    MaterialPropertyBlockSetting& settings(const std::string& name) {
        return *engine().world().find(name)->getComponent<MaterialPropertyBlockSetting>();
    }
    // Returns a copy, so a block taken before a change can be compared with one taken after it.
    MaterialPropertyBlock block(const std::string& name, int slot) {
        MaterialPropertyBlock found;
        engine().world().find(name)->getComponent<MeshRenderer>()->getPropertyBlock(found, slot);
        return found;
    }
    /// The smallest and largest factor of `base` that `colour` shows over `seconds`, checking
    /// that every channel takes the same factor.
    std::pair<float, float> swingRange(Rgba base, const std::function<Rgba()>& colour,
                                       float seconds) {
        // Both ends start beyond any factor expected here, so the first frame replaces them.
        float lowest = 1e9f;
        float highest = -1e9f;
        for (float t = 0; t < seconds; t += frame) {
            step();
            Rgba c = colour();
            // Alpha gives the factor, so base.a must not be zero. With a base of (0.2, 0.4, 0.6,
            // 1) and a shown alpha of 2.5, the other channels must be 0.5, 1 and 1.5.
            float factor = c.a / base.a;
            EXPECT_NEAR(c.r, base.r * factor, 1e-4f);
            EXPECT_NEAR(c.g, base.g * factor, 1e-4f);
            EXPECT_NEAR(c.b, base.b * factor, 1e-4f);
            lowest = std::min(lowest, factor);
            highest = std::max(highest, factor);
        }
        return {lowest, highest};
    }
};

} // namespace

TEST_F(MaterialPropertyBlockSettingTest, DescriptorsParseIntoNamesKindsAndSlotsByPosition) {
    struct Case {
        std::string descriptor;
        std::vector<std::string> names;
        std::vector<std::string> types;
        std::vector<int32_t> slots;
    };
    // The name is the text before the colon, the slot is the number after the first dot, and the
    // kind is the text after the colon less its last two characters. So "Color.0" gives "Color",
    // "Color.12" gives "Color." and a bare "Color" gives "Col". In "a.b:Color.0" the first dot
    // lies in the name and no number follows it, so no slot is added. An empty name adds neither
    // name nor kind. A part that yields nothing is left out, so the three lists can differ in
    // length.
    const Case cases[] = {
        {"_Color:Color.0", {"_Color"}, {"Color"}, {0}},
        {"_Glow:Float.2", {"_Glow"}, {"Float"}, {2}},
        {"_Offset:Vector.3", {"_Offset"}, {"Vector"}, {3}},
        {"_Color:Color.12", {"_Color"}, {"Color."}, {12}},
        {"a.b:Color.0", {"a.b"}, {"Color"}, {}},
        {"_Glow:Float.x", {"_Glow"}, {"Float"}, {}},
        {"_Glow:Float. 7", {"_Glow"}, {"Float."}, {7}},
        {"_Glow:Float.+4", {"_Glow"}, {"Float."}, {4}},
        {"_A:.0", {"_A"}, {}, {0}},
        {"NoKind.1", {}, {}, {1}},
        {":Color.0", {}, {}, {0}},
        {"_Color:Color", {"_Color"}, {"Col"}, {}},
    };
    // One component parses all the cases in turn, so InitializeVars has to empty its lists first,
    // or earlier results would pile up.
    MaterialPropertyBlockSetting& setting = settings("Second");
    for (const Case& c : cases) {
        setting.properties = {c.descriptor};
        setting.InitializeVars();
        EXPECT_EQ(setting.propertyNames, c.names) << c.descriptor;
        EXPECT_EQ(setting.propertyTypes, c.types) << c.descriptor;
        EXPECT_EQ(setting.propertyMaterialIndices, c.slots) << c.descriptor;
    }
}

TEST_F(MaterialPropertyBlockSettingTest, ASlotBelowZeroIsReportedAndNothingIsSetOnIt) {
    MaterialPropertyBlockSetting& setting = settings("Second");
    setting.properties = {"_Color:Color.-1"};
    setting.InitializeVars();
    EXPECT_EQ(setting.propertyMaterialIndices, std::vector<int32_t>{-1});
    // The count covers the engine's whole log, so opening the scene must not have reported an
    // error either.
    EXPECT_EQ(engine().log().count(Log::Level::Error), 1u);
    MaterialPropertyBlock before = block("Second", 0);
    // Position 0 is valid, but the slot kept for it is -1, so SetProperty has to pass over it.
    // Comparing whole blocks shows that slot 0 was not used in its place.
    setting.SetProperty(red, 0);
    EXPECT_EQ(block("Second", 0), before);
}

TEST_F(MaterialPropertyBlockSettingTest, TheValueArraysFollowTheNumberOfParsedSlots) {
    MaterialPropertyBlockSetting& first = settings("First");
    // Three descriptors with readable slots make three entries in each array, whatever number the
    // scene gives.
    ASSERT_EQ(first.propertyColors.size(), 3u) << "five authored colours cut to three";
    EXPECT_EQ(first.propertyColors[0], (Rgba{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(first.propertyFloats, (std::vector<float>{0.0f, 2.5f, 0.0f})) << "grown with zeros";
    // Second has one descriptor and no authored colours, so it gets a single zero colour.
    EXPECT_EQ(settings("Second").propertyColors, (std::vector<Rgba>{{0, 0, 0, 0}}));
}

TEST_F(MaterialPropertyBlockSettingTest, CreationAppliesEachAuthoredValueByItsKindAndSlot) {
    // A value is picked by its descriptor's position in the list, not by its slot. The second
    // descriptor, _Glow, takes propertyFloats[1], 2.5, onto slot 1, and the third, _Offset, takes
    // propertyVectors[2] onto slot 0. The scene's colours of 9 sit at positions without a Color
    // descriptor, so they must not show up.
    EXPECT_EQ(block("First", 0).getColor("_Color"), (Rgba{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(block("First", 1).getFloat("_Glow"), 2.5f);
    EXPECT_EQ(block("First", 0).getVector("_Offset"), Vec4(1, 2, 3, 4));
    EXPECT_EQ(block("First", 0).getFloat("_Glow"), std::nullopt) << "each on its own slot";
}

TEST_F(MaterialPropertyBlockSettingTest, SetPropertySetsByPositionWhateverTheAuthoredKind) {
    MaterialPropertyBlockSetting& first = settings("First");
    // The argument's type decides what is stored, so a vector lands under _Color although the
    // descriptor says Color. Components that are not given become zero.
    first.SetProperty(Vec2(1, 2), 0);
    EXPECT_EQ(block("First", 0).getVector("_Color"), Vec4(1, 2, 0, 0));
    first.SetProperty(Vec3(1, 2, 3), 2);
    EXPECT_EQ(block("First", 0).getVector("_Offset"), Vec4(1, 2, 3, 0));
    first.SetProperty(0.75f, 1);
    EXPECT_EQ(block("First", 1).getFloat("_Glow"), 0.75f);
    // Position 0 shares slot 0 with _Offset, so SetProperty has to add to the renderer's current
    // block; starting from an empty one would drop the vector set above.
    first.SetProperty(red, 0);
    EXPECT_EQ(block("First", 0).getColor("_Color"), red);
    EXPECT_EQ(block("First", 0).getVector("_Offset"), Vec4(1, 2, 3, 0))
        << "other overrides of the slot survive";
    EXPECT_EQ(first.propertyColors[0], (Rgba{0.1f, 0.2f, 0.3f, 0.4f}))
        << "the authored values stay";
}

TEST_F(MaterialPropertyBlockSettingTest, ObjectsSharingAMaterialShowTheirOwnColours) {
    settings("First").SetProperty(red, 0);
    settings("Second").SetProperty(blue, 0);
    EXPECT_EQ(block("First", 0).getColor("_Color"), red);
    EXPECT_EQ(block("Second", 0).getColor("_Color"), blue);
    // Loading the path again must give the very instance the renderers hold, since the checks
    // compare pointers.
    Material* shared = engine().assets().load<Material>("materials/shared.json");
    EXPECT_EQ(engine().world().find("First")->getComponent<MeshRenderer>()->sharedMaterial(),
              shared);
    EXPECT_EQ(engine().world().find("Second")->getComponent<MeshRenderer>()->sharedMaterial(),
              shared);
    EXPECT_EQ(shared->color(), (Rgba{1, 1, 1, 1})) << "no material is copied or changed";
}

TEST_F(MaterialPropertyBlockSettingTest, RandomColorSwingsBetweenHalfAndTwoAndAHalfTimesItsBase) {
    GameObject& second = *engine().world().find("Second");
    auto* random = second.addComponent<RandomColor>();
    // These are read before any step, so the base colour and the frequency must be drawn when the
    // component is created.
    EXPECT_EQ(random->baseColor.a, 1.0f);
    for (float channel : {random->baseColor.r, random->baseColor.g, random->baseColor.b}) {
        EXPECT_GE(channel, 0.0f);
        EXPECT_LE(channel, 1.0f);
    }
    EXPECT_GE(random->frequency, 0.3f);
    EXPECT_LE(random->frequency, 7.0f);

    // Fixed values replace the random draws to make the measured swing repeatable. The factor
    // moves 1 either way around 1.5, and the sampled frames must come within 0.01 of both ends.
    const Rgba base{0.2f, 0.4f, 0.6f, 1.0f};
    random->baseColor = base;
    random->frequency = 5.0f;
    auto [lowest, highest] = swingRange(
        base, [&] { return *block("Second", 0).getColor("_Color"); }, 3.0f);
    EXPECT_NEAR(lowest, 0.5f, 0.01f);
    EXPECT_NEAR(highest, 2.5f, 0.01f);
}

TEST_F(MaterialPropertyBlockSettingTest, RandomColorStaticSwingsItsOwnMaterialBetweenZeroAndTwice) {
    GameObject& second = *engine().world().find("Second");
    auto* random = second.addComponent<RandomColorStatic>();
    const Rgba base{0.2f, 0.4f, 0.6f, 1.0f};
    random->baseColor = base;
    random->frequency = 5.0f;
    MeshRenderer& renderer = *second.getComponent<MeshRenderer>();
    // The colour comes from material() and not from a property block, because this component
    // changes the renderer's own copy. Its factor moves 1 either way around 1, so the colour
    // reaches black.
    auto [lowest, highest] = swingRange(
        base, [&] { return renderer.material()->color(); }, 3.0f);
    EXPECT_NEAR(lowest, 0.0f, 0.01f);
    EXPECT_NEAR(highest, 2.0f, 0.01f);
    EXPECT_EQ(engine().assets().load<Material>("materials/shared.json")->color(),
              (Rgba{1, 1, 1, 1}));
}
