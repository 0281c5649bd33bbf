// The platform pieces that car customisation stands on: UTF-8 text case and cuts, input limits
// in characters, the colour picker, named fields and the orbit camera's switches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/NamedFields.hpp"
#include "engine/core/TextCase.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/ColorPicker.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/OrbitCamera.hpp"

using namespace engine;

TEST(TextCase, UpperCaseAndCutsGoByCharacters) {
    struct Case {
        const char* in;
        const char* upper;
        size_t length;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x9F"
    // directly before an e would be read as one longer escape.
    const Case cases[] = {
        {"abc", "ABC", 3},
        {"\xC3\xA4\xC3\xB6\xC3\xA9", "\xC3\x84\xC3\x96\xC3\x89", 3},  // äöé
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E",
         6},                          // ß keeps its length
        {"\xC3\xBF", "\xC5\xB8", 1},  // ÿ
        {"\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x81\xC3\x93"
         "D\xC5\xB9",
         4},                                          // łódź
        {"\xCE\xB1\xCF\x82", "\xCE\x91\xCE\xA3", 2},  // Greek alpha, final sigma
        {"\xD0\xB6\xD1\x91", "\xD0\x96\xD0\x81", 2},  // Cyrillic zhe, yo
        {"a\xFF"
         "b\xC3",
         "A\xFF"
         "B\xC3",
         4},                                    // stray bytes stay, one each
        {"x\xE2\x82\xAC", "X\xE2\x82\xAC", 2},  // € has no case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ToUpper(c.in), c.upper);
        // Length is counted in characters of the input, with a byte that belongs to no valid
        // sequence counting as one.
        EXPECT_EQ(Utf8Length(c.in), c.length);
    }
    EXPECT_EQ(Utf8Prefix("\xC3\x84\xC3\x96\xC3\xA9xyz", 2), "\xC3\x84\xC3\x96");
    // A limit beyond the end returns the whole text.
    EXPECT_EQ(Utf8Prefix("ab", 6), "ab");
    EXPECT_EQ(Utf8Prefix("\xE2\x82\xAC\xE2\x82", 2), "\xE2\x82\xAC\xE2") << "a cut-short sequence counts byte by byte";
}

TEST(InputField, TheLimitCountsCharactersNotBytes) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* field = GameObject::Create("Field")->AddComponent<InputField>();
    field->characterLimit = 8;
    // Types 10 characters in 13 bytes. The limit of 8 keeps the three accented letters and five
    // more, which is 11 bytes; a limit in bytes would have cut far earlier.
    field->Type(
        "\xC3\x84\xC3\x96\xC3\xA9"
        "abcdefg");
    EXPECT_EQ(field->text(),
              "\xC3\x84\xC3\x96\xC3\xA9"
              "abcde");
    // Type replaces the former text instead of adding to it, and exactly 8 characters still fit.
    field->Type("abcdefgh");
    EXPECT_EQ(field->text(), "abcdefgh");
}

TEST(ColorPicker, EveryPickSetsTheResultAndRaisesTheEventUnlessRefused) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* go = GameObject::Create("Picker");
    auto* picker = go->AddComponent<ColorPicker>();
    std::vector<Color> seen;
    picker->onValueChanged.AddListener([&](Color c) { seen.push_back(c); });

    // Clamping turns (2, -1, 0.5) into (1, 0, 0.5), the same colour as the next pick, so the
    // second event shows that equal values are not filtered out.
    EXPECT_TRUE(picker->Pick({2.f, -1.f, 0.5f, 1.f}));
    EXPECT_TRUE(picker->Pick({1.f, 0.f, 0.5f, 1.f}));
    EXPECT_EQ(picker->result(), (Color{1.f, 0.f, 0.5f, 1.f})) << "channels clamped to 0..1";
    EXPECT_EQ(seen.size(), 2u) << "a pick of the same colour is raised again";

    picker->interactable = false;
    EXPECT_FALSE(picker->Pick(Color::blue()));
    // Switched back on so that the next refusal can come only from the inactive object.
    picker->interactable = true;
    go->SetActive(false);
    EXPECT_FALSE(picker->Pick(Color::blue()));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(picker->result(), (Color{1.f, 0.f, 0.5f, 1.f}));
}

namespace {

struct Lamp {
    Color tint = Color::white();
    int watts = 40;
};

// Pairs each name with a pointer to member; fields of different types share one table, and the
// caller learns the type from the variant it gets back.
const FieldEntry<Lamp> kLampFields[] = {{"tint", &Lamp::tint}, {"watts", &Lamp::watts}};

}  // namespace

TEST(NamedFields, AFieldIsFoundByNameWithItsType) {
    Lamp lamp;
    // The result holds a pointer into lamp itself, so writing through it changes the object, and
    // it is valid only as long as lamp lives.
    auto tint = FindField<Lamp>(lamp, kLampFields, "tint");
    ASSERT_TRUE(tint);
    ASSERT_TRUE(std::holds_alternative<Color*>(*tint));
    *std::get<Color*>(*tint) = Color::red();
    EXPECT_EQ(lamp.tint, Color::red());
    auto watts = FindField<Lamp>(lamp, kLampFields, "watts");
    ASSERT_TRUE(watts);
    EXPECT_TRUE(std::holds_alternative<int*>(*watts));
    EXPECT_FALSE(FindField<Lamp>(lamp, kLampFields, "Tint")) << "names are exact";
}

TEST(OrbitCamera, AutoRotationSwitchesAndTheRotationCanBeSet) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* target = GameObject::Create("Target");
    auto* camera = GameObject::Create("Camera")->AddComponent<OrbitCamera>();
    camera->SetTarget(target->transform());
    // One second of automatic turning brings the angle to about 20 degrees. The tolerance of 0.5
    // leaves room for one frame's turn, about 0.33.
    e.StepSeconds(1.f, 1.f / 60);
    EXPECT_NEAR(camera->angle, 20.f, 0.5f);

    camera->autoRotate = false;
    camera->SetCurrentRotation(Quaternion::Euler(0.f, 200.f, 0.f));
    e.StepSeconds(1.f, 1.f / 60);
    EXPECT_NEAR(camera->angle, 200.f, 0.01f) << "held still where it was put";
    // The expected place is 2.5 above and 7 behind the target, turned by the same 200 degrees, so
    // position and angle must agree.
    const Vector3 behind =
        target->transform()->position() + Quaternion::Euler(0.f, 200.f, 0.f) * Vector3{0.f, 2.5f, -7.f};
    EXPECT_NEAR((camera->transform()->position() - behind).magnitude(), 0.f, 0.01f);
}
