/*
 * Checks how number plates get their text: by the display rule alone, at random for traffic cars,
 * and from what the player typed. The typed text and plate type live in the profile's
 * customisation record; the plate shows a shortened upper-case form and leaves the stored text as
 * it was. Previews and network plates change only what is shown, so saving after them has to
 * produce the same file.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/FileIO.hpp"
#include "engine/core/Random.hpp"
#include "garage/PlateHandler.hpp"
#include "tests/garage/GarageFixture.hpp"

using engine::GameObject;
using P = PlayerProfile;

TEST(PlateText, SixCharactersInUpperCaseOrTheDefault) {
    struct Case {
        std::optional<std::string> text;
        const char* shows;
    };
    // Length is counted in characters, not bytes. The mixed case has seven characters in twelve
    // bytes and keeps six of them; the ß stays as it is because it has no single upper-case letter
    // in common use. Both an empty text and none at all show the default.
    const Case cases[] = {
        {"abc", "ABC"},
        {"abcdef", "ABCDEF"},
        {"abcdefg", "ABCDEF"},
        {"", "Q-MRK"},
        {std::nullopt, "Q-MRK"},
        {"\xC3\xA4\xC3\xB6\xC3\xA9\xC3\xBC\xC3\x9F"
         "x1",
         "\xC3\x84\xC3\x96\xC3\x89\xC3\x9C\xC3\x9F"
         "X"},  // äöéüßx1
        {"\xC3\xA4\xC3\xB6\xC3\xA9", "\xC3\x84\xC3\x96\xC3\x89"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlateHandler::PlateShows(c.text), c.shows) << c.text.value_or("(none)");
}

namespace {

// A traffic car: plates with a random name, no customisation of its own.
GameObject* TrafficCarTemplate() {
    // A template, so the IsAI flag and the two texts are in place before a copy is made. The front
    // text is index 0 and the back text index 1, which the test relies on.
    GameObject* t = GameObject::CreateTemplate("TrafficCar");
    auto* plates = t->AddComponent<PlateHandler>();
    plates->IsAI = true;
    for (const char* face : {"Front", "Back"})
        plates->Texts.push_back(GameObject::Create(face, t->transform())->AddComponent<engine::TextMesh>());
    return t;
}

PlateHandler* PlateOf(GameObject* go) { return go->GetComponent<PlateHandler>(); }

}  // namespace

using PlateHandlerTest = GarageFixture;

TEST_F(PlateHandlerTest, TrafficCarsShowRandomNamesAsTheyAre) {
    Boot();
    GameObject* model = TrafficCarTemplate();
    bool differed = false;
    // Two random picks may be equal by chance, so up to 20 seeds are tried and the loop ends at
    // the first difference. Fixed seeds make the result repeatable.
    for (int seed = 0; seed < 20 && !differed; ++seed) {
        // Has to come before Instantiate, because the names are picked while the copy is created.
        engine::Random::InitState(seed);
        PlateHandler* plate = PlateOf(engine::Instantiate(model));
        const std::string front = plate->Texts[0]->text, back = plate->Texts[1]->text;
        for (const std::string& name : {front, back})
            EXPECT_NE(std::find(plate->names.begin(), plate->names.end(), name), plate->names.end()) << name;
        // CurrentName holds one name only, that of the plate filled last, which is the back one.
        EXPECT_EQ(plate->CurrentName, back);
        differed = front != back;
    }
    EXPECT_TRUE(differed) << "the two plates of a traffic car can show different names";
}

TEST_F(PlateHandlerTest, ABoughtPlateIsStoredAsTypedAndShownByTheRule) {
    Boot();
    PlateHandler* plate = PlateOf(Garage().SpawnedCar.get());
    // Eight characters are typed: the record keeps "abcdefgh", while the plate shows the first six
    // as "ABCDEF".
    plate->SetPlateAndText(1, "abcdefgh", true);
    EXPECT_EQ(P::CarCustomizationData[0]->PlateText, "abcdefgh");
    EXPECT_EQ(P::CarCustomizationData[0]->PlateType, 1);
    for (const auto& t : plate->Texts) EXPECT_EQ(t->text, "ABCDEF");
    EXPECT_FALSE(plate->IsEuPlate);
    EXPECT_TRUE(plate->Plates[1]->activeSelf());
    EXPECT_FALSE(plate->Plates[0]->activeSelf());

    // Type previews and another player's plate write nothing.
    const std::string before = engine::ReadFile(P::FilePath()).value_or("");
    plate->SetEUPlate();
    plate->SetPlateAndTextNetwork(0, "zz");
    // Saved on purpose after the previews. Had one of them changed the record, the change would
    // now reach the file and the comparison would fail.
    P::Save();
    EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), before);
    EXPECT_EQ(P::CarCustomizationData[0]->PlateType, 1);
    plate->RestorePlateText();
    EXPECT_FALSE(plate->IsEuPlate);
    EXPECT_EQ(plate->Texts[0]->text, "ABCDEF");

    // A car created later shows the stored type from the start.
    PlateHandler* later = PlateOf(engine::Instantiate(AllowedCar::Instance()->cars[0].car.get()));
    // Checked twice, right after creation and again after 0.1 s, since the component's start runs
    // later and could set the plate type back.
    EXPECT_FALSE(later->IsEuPlate);
    EXPECT_TRUE(later->Plates[1]->activeSelf());
    EXPECT_EQ(later->Texts[3]->text, "ABCDEF");
    Seconds(0.1f);
    EXPECT_FALSE(later->IsEuPlate) << "its start keeps it";
}
