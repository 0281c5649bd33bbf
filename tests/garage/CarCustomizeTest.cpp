/*
 * Checks, in a booted garage, which record a car's look is written to and what its renderers then
 * show. Boot() comes first in each test, because the catalogue, the garage and the shown car are
 * reached through it. Results are read at two ends: the materials on the car's renderers, and the
 * records in PlayerProfile::CarCustomizationData or the file saved from them. Cars are also made
 * straight from catalogue models; where such a test reads their fitted look, it first steps a
 * short time so that their start has run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "garage/AllowedCar.hpp"
#include "garage/WheelCatalogue.hpp"
#include "tests/garage/GarageFixture.hpp"

using engine::Color;
using engine::GameObject;
using P = PlayerProfile;

namespace {

CarCustomize* Look(GameObject* go) { return go->GetComponent<CarCustomize>(); }

// BodyOrder picks the slot, since a body can carry other materials beside its paint.
engine::Color Paint(CarCustomize& car) { return car.BodyRenderer->sharedMaterials[car.BodyOrder]->color(); }

}  // namespace

using CarCustomizeTest = GarageFixture;

// Until the purchase the spawned car must point at its own record, or fitting its default wheel
// would edit the model's. After it, the pointer in the profile map and the one in the car are the
// same, so later edits through the car are edits of the stored record.
TEST_F(CarCustomizeTest, ASpawnedCarEditsACopyOfItsModelsRecordUntilItIsBought) {
    Boot();
    GameObject* model = AllowedCar::Instance()->cars[2].car.get();
    CarCustomize* modelLook = Look(model);
    // Values other than 0, so that a copy which took these two fields along would fail the checks
    // for 0 below.
    modelLook->LastTires = 2;
    modelLook->LastSpoiler = 1;
    // Copied by value: a second pointer to the record would change along with it and the later
    // comparison could not fail.
    const PlayerProfile::CarCustomization modelRecord = *modelLook->SettedData;

    CarCustomize* car = Look(engine::Instantiate(model));
    EXPECT_NE(car->SettedData.get(), modelLook->SettedData.get());
    EXPECT_EQ(car->LastTires, 0) << "not part of the template";
    EXPECT_EQ(car->LastSpoiler, 0);
    Seconds(0.1f);  // its start fits the default wheel into its own record
    EXPECT_EQ(car->SettedData->LastTires, car->DefaultTire);
    EXPECT_EQ(car->SettedData->OwnedTires.back(), car->DefaultTire);
    EXPECT_TRUE(*modelLook->SettedData == modelRecord) << "the model's record is untouched";
    EXPECT_FALSE(P::IsCarOwned(2));

    car->BuyCar();
    ASSERT_TRUE(P::IsCarOwned(2));
    EXPECT_EQ(P::CarCustomizationData[2].get(), car->SettedData.get()) << "the car's record becomes the stored one";
    CarCustomize* second = Look(engine::Instantiate(model));
    EXPECT_EQ(second->SettedData.get(), car->SettedData.get()) << "a later car of an owned index takes it too";

    // The size shows that no entry was added, and the pointer below that the existing record was
    // not replaced by a new one.
    const size_t owned = P::CarCustomizationData.size();
    second->ForcedBuyCar();
    EXPECT_EQ(P::CarCustomizationData.size(), owned);
    EXPECT_EQ(P::CarCustomizationData[2].get(), car->SettedData.get());
}

TEST_F(CarCustomizeTest, AModelThatBuysKeepsARecordOfItsOwn) {
    Boot();
    CarCustomize* model = Look(AllowedCar::Instance()->cars[3].car.get());
    model->BuyCar();
    ASSERT_TRUE(P::IsCarOwned(3));
    EXPECT_NE(P::CarCustomizationData[3].get(), model->SettedData.get());
    model->SettedData->BodyR = 0.5f;
    model->Save();
    EXPECT_NE(P::CarCustomizationData[3]->BodyR, 0.5f);
}

// Covers both branches of RestoreColor. With a stored paint the record wins: it goes on the body
// and into DefaultColor, and the file stays as it was. Without one, DefaultColor goes on the body
// and into the record.
TEST_F(CarCustomizeTest, RestoreColorShowsAStoredPaintAndWritesNothing) {
    Boot();
    CarCustomize& car = Shown();
    car.SettedData->BodyR = 0.1f;
    car.SettedData->BodyG = 0.9f;
    car.SettedData->BodyB = 0.2f;
    car.Save();
    // The whole text of the file is kept, so a change to whatever value it holds would show, not
    // just one to the paint.
    const std::string before = engine::ReadFile(P::FilePath()).value_or("");
    car.DefaultColor = {0.5f, 0.5f, 0.5f};  // what a model's colour copied over it would be
    // Puts another colour on the body first, so the check after RestoreColor proves that it
    // painted.
    car.ApplyTempColor(Color::red());
    car.RestoreColor();
    EXPECT_EQ(Paint(car), (Color{0.1f, 0.9f, 0.2f}));
    EXPECT_EQ(car.DefaultColor, (Color{0.1f, 0.9f, 0.2f}));
    EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), before);

    // With no paint stored, the car's own colour is stored.
    car.SettedData->BodyG = 0.f;
    // BodyR is still 0.1 and BodyB 0.2 at this point: the single zero in BodyG is enough for the
    // paint to count as not stored. The car then shows 0.3, 0.4, 0.5, and BodyG becomes 0.4.
    car.DefaultColor = {0.3f, 0.4f, 0.5f};
    car.RestoreColor();
    EXPECT_EQ(Paint(car), (Color{0.3f, 0.4f, 0.5f}));
    EXPECT_FLOAT_EQ(P::CarCustomizationData[0]->BodyG, 0.4f);
}

TEST_F(CarCustomizeTest, TheFirstCarKeepsItsModelsFinishOnAFirstLaunch) {
    // Car 0 is bought and its car panel opened before its own start: its record holds no paint
    // yet, and its smoothness of 0 is no choice of the player's.
    Boot();
    CarCustomize& car = Shown();
    constexpr float modelFinish = 0.6f;  // the "_Smoothness" of every car model's paint
    // Material and record are both checked: applying the record's 0 would spoil the first, and
    // storing it would spoil the second.
    EXPECT_FLOAT_EQ(car.BodyRenderer->sharedMaterial()->GetFloat("_Smoothness"), modelFinish);
    ASSERT_TRUE(P::IsCarOwned(0));
    EXPECT_FLOAT_EQ(P::CarCustomizationData[0]->Smooth, modelFinish);
    EXPECT_TRUE(car.HasStoredColor()) << "the model's colour is stored, as before";
}

TEST_F(CarCustomizeTest, ADriverSkinOutsideTheSkinsFallsBackToSkinZero) {
    Boot();
    CarCustomize& car = Shown();
    GameObject* driver = GameObject::Create("Driver", car.transform());
    auto* body = driver->AddComponent<engine::MeshRenderer>();
    auto* helmet = GameObject::Create("Helmet", driver->transform())->AddComponent<engine::MeshRenderer>();
    car.DriverBodyMaterials = {body};
    car.DriverHelmetMaterials = {helmet};
    car.SkinsBodyMaterials = {engine::MakeMaterial("Suit 0"), engine::MakeMaterial("Suit 1")};
    car.SkinsHelmetMaterials = {engine::MakeMaterial("Helmet 0"), engine::MakeMaterial("Helmet 1")};

    // A valid skin other than 0 goes first, so that finding skin 0 later is a change and not the
    // state the renderers were left in.
    PrefKeys::DriverSkin.Set(1);
    car.SetDriverMaterials();
    EXPECT_EQ(body->sharedMaterial()->name, "Suit 1");
    EXPECT_EQ(helmet->sharedMaterial()->name, "Helmet 1");

    // With two skins the valid indices are 0 and 1. Index 7 must put skin 0 on both body and
    // helmet, with one log line for the two of them.
    PrefKeys::DriverSkin.Set(7);
    engine::LogCapture log;
    car.SetDriverMaterials();
    EXPECT_EQ(body->sharedMaterial()->name, "Suit 0");
    EXPECT_EQ(helmet->sharedMaterial()->name, "Helmet 0");
    EXPECT_EQ(log.Count("driver skin 7 does not exist"), 1);
}

namespace {

// The id doubles as the index into the catalogue and is not range-checked here, so pass one that
// the catalogue has.
GameObject* OfflineModel(int id) { return AllowedCar::Instance()->cars[static_cast<size_t>(id)].car.get(); }

// Makes a car owned without going through a purchase. It replaces a record already held under the
// id and does not save. The returned pointer is the stored record itself, so a test can go on
// filling it in, and must call P::Save() afterwards if the file is to have it.
std::shared_ptr<P::CarCustomization> Owned(int id) {
    auto record = std::make_shared<P::CarCustomization>();
    record->OwnedTires = {0};
    P::CarCustomizationData[id] = record;
    return record;
}

// The last child of the pivot is taken as the fitted wheel, and that wheel's second child as its
// rim. A wheel model with its parts in another order would make this read the wrong renderer.
Color RimShown(CarCustomize& car) {
    const engine::Transform* pivot = car.carController->FrontLeftWheelTransform.get();
    const engine::Transform* wheel = pivot->GetChild(pivot->childCount() - 1);
    return wheel->GetChild(1)->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
}

std::string WheelShown(CarCustomize& car) {
    const engine::Transform* pivot = car.carController->FrontLeftWheelTransform.get();
    return pivot->GetChild(pivot->childCount() - 1)->gameObject()->name;
}

Color GlassShown(CarCustomize& car) { return car.GlassRenderer->sharedMaterial()->color(); }

}  // namespace

// A channel of 0 marks a missing paint, so the record gets kLeastChannel in its place while the
// renderer gets the exact colour. Red, for example, is stored with BodyR 1 and BodyG
// kLeastChannel, but shown as 1, 0, 0.
TEST_F(CarCustomizeTest, AStoredPaintWithAZeroChannelIsStillAStoredPaint) {
    Boot();
    CarCustomize& car = Shown();
    // Green is 0 in all three colours, which is why BodyG can be compared with kLeastChannel
    // directly while BodyR needs the max.
    for (Color bought : {Color::black(), Color::red(), Color{0.f, 0.f, 1.f}}) {
        // Gives each colour its own number in a failure message: 0 for black, 1 for red, 2 for
        // blue.
        SCOPED_TRACE(bought.r + 2 * bought.b);
        car.ApplyColor(bought);
        EXPECT_TRUE(car.HasStoredColor());
        EXPECT_FLOAT_EQ(car.SettedData->BodyR, std::max(bought.r, CarCustomize::kLeastChannel));
        EXPECT_FLOAT_EQ(car.SettedData->BodyG, CarCustomize::kLeastChannel);
        EXPECT_EQ(Paint(car), bought) << "what is painted is the colour itself";
    }
    car.SetWheelColor(Color::black());
    EXPECT_TRUE(car.HasStoredRimColor());
}

TEST_F(CarCustomizeTest, AnOwnedCarStartsWithItsStoredSmoothnessAndRimColour) {
    Boot();
    auto record = Owned(1);
    record->BodyR = 0.2f, record->BodyG = 0.3f, record->BodyB = 0.4f;
    record->Smooth = 0.25f;
    record->RimR = 1.f, record->RimG = 0.5f, record->RimB = CarCustomize::kLeastChannel;
    // Only the rim channels are filled in, so this record has a rim colour but no body paint.
    auto plain = Owned(3);
    plain->RimR = 0.1f, plain->RimG = 0.2f, plain->RimB = 0.3f;
    P::Save();  // every car reads the file when it is created
    auto* car = Look(engine::Instantiate(OfflineModel(1)));
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(car->BodyRenderer->sharedMaterial()->GetFloat("_Smoothness"), 0.25f) << "the stored value goes on";
    EXPECT_FLOAT_EQ(record->Smooth, 0.25f);
    EXPECT_EQ(RimShown(*car), (Color{1.f, 0.5f, CarCustomize::kLeastChannel}));

    // Without a stored paint the rim colour still is the player's, not white.
    auto* van = Look(engine::Instantiate(OfflineModel(3)));
    Seconds(0.1f);
    EXPECT_EQ(RimShown(*van), (Color{0.1f, 0.2f, 0.3f}));
}

TEST_F(CarCustomizeTest, TwoCarsInOneSceneKeepTheirOwnTintAndRims) {
    Boot();
    auto* first = Look(engine::Instantiate(OfflineModel(0)));
    auto* twin = Look(engine::Instantiate(OfflineModel(0)));
    auto* other = Look(engine::Instantiate(OfflineModel(1)));
    Seconds(0.1f);
    // Reads the rim of the catalogue's own wheel 0, the model behind the fitted wheels. A tint
    // that reached it would show in this value.
    auto catalogueRimNow = [] {
        return WheelCatalogue::Instance()
            ->wheels[0]
            .wheel->transform()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<engine::MeshRenderer>()
            ->sharedMaterial()
            ->color();
    };
    const Color catalogueRim = catalogueRimNow();

    // Two ways to colour rims are tried on cars of the same model: one call takes just a colour,
    // the other a colour and a wheel index.
    first->SetWheelColor(Color::red());
    twin->ApplyWheelAndColor(Color::blue(), 0);
    EXPECT_EQ(RimShown(*first), Color::red()) << "the same wheel model, each car its own rims";
    EXPECT_EQ(RimShown(*twin), Color::blue());
    EXPECT_EQ(RimShown(*other), Color::white());
    EXPECT_EQ(catalogueRimNow(), catalogueRim);

    // The colour passed in has an alpha of 1, yet 0.8 is expected: only red, green and blue are
    // taken over. The twin is not touched here and still turns red, because it comes from the same
    // model as the first car.
    first->ApplyGlassTintColor(Color::red());
    other->ApplyGlassTempTintColor(Color::green());
    EXPECT_EQ(GlassShown(*first), (Color{1.f, 0.f, 0.f, 0.8f})) << "the glass keeps its alpha";
    EXPECT_EQ(GlassShown(*other), (Color{0.f, 1.f, 0.f, 0.8f}));
    EXPECT_EQ(GlassShown(*twin), GlassShown(*first)) << "cars of one model share its glass, as its model does";

    // A new wheel wears the car's rims too.
    first->ApplyTires(1);
    EXPECT_EQ(WheelShown(*first), "Wheel Sport(Clone)");
    EXPECT_EQ(RimShown(*first), Color::red());
}

TEST_F(CarCustomizeTest, AMultiMaterialBodyIsPaintedOnEveryRendererInItsPaintSlot) {
    Boot();
    CarCustomize* suv = Look(engine::Instantiate(OfflineModel(2)));
    Seconds(0.1f);
    ASSERT_TRUE(suv->IsMultiMaterialPaint);
    ASSERT_EQ(suv->BodyMultiRenderer.size(), 2u);
    engine::MeshRenderer* body = suv->BodyMultiRenderer[0].get();
    engine::MeshRenderer* roof = suv->BodyMultiRenderer[1].get();
    // Slot 0 holds the paint on both renderers; slot 1 of the body is the trim, which painting has
    // to leave alone.
    const Color trim = body->sharedMaterials[1]->color();

    suv->ApplyTempColor(Color::green());
    EXPECT_EQ(body->sharedMaterials[0]->color(), Color::green());
    EXPECT_EQ(roof->sharedMaterials[0]->color(), Color::green());
    suv->ApplyColor(Color::blue());
    EXPECT_EQ(body->sharedMaterials[0]->color(), Color::blue());
    EXPECT_EQ(roof->sharedMaterials[0]->color(), Color::blue());
    EXPECT_EQ(body->sharedMaterials[1]->color(), trim) << "the trim is no paint";

    // Another player's paint goes on copies of the car's own, never on the model's materials.
    const engine::MaterialPtr modelPaint = body->sharedMaterials[0];
    suv->ApplyNewTempColor(Color::red(), 0.9f);
    EXPECT_EQ(body->sharedMaterial()->color(), Color::red());
    EXPECT_FLOAT_EQ(roof->sharedMaterial()->GetFloat("_Smoothness"), 0.9f);
    EXPECT_NE(body->sharedMaterial().get(), modelPaint.get());
    EXPECT_EQ(modelPaint->color(), Color::blue());
}

TEST_F(CarCustomizeTest, SpoilersWheelsAndRewardCars) {
    Boot();
    engine::LogCapture log;
    CarCustomize* van = Look(engine::Instantiate(OfflineModel(3)));
    Seconds(0.1f);
    ASSERT_FALSE(van->CanHaveSpoiler);
    // The car cannot carry a spoiler, so the call must leave every child of the spawn point
    // inactive.
    van->SetSpoiler(1);
    for (engine::Transform* child : van->SpoilerSpawnPoint->children()) EXPECT_FALSE(child->gameObject()->activeSelf());

    CarCustomize& car = Shown();
    car.BuySpoiler(2);
    EXPECT_EQ(log.Count("BOUTGH SPOILER ID 2"), 1);
    EXPECT_EQ(P::CarCustomizationData[0]->LastSpoiler, 2);
    car.BuyTires(1);
    car.BuyTires(1);
    EXPECT_EQ(std::count(car.SettedData->OwnedTires.begin(), car.SettedData->OwnedTires.end(), 1), 2)
        << "bought twice, listed twice";

    // A wheel entry with nothing to fit changes nothing.
    WheelCatalogue::Instance()->wheels.push_back({nullptr, 100});
    // The index of the entry just added, which is the last one.
    const int empty = static_cast<int>(WheelCatalogue::Instance()->wheels.size()) - 1;
    // A copy by value, taken after the purchases above, so the comparison covers the whole record
    // and not just its wheels.
    const P::CarCustomization kept = *car.SettedData;
    car.BuyTires(empty);
    car.SelectTires(empty);
    EXPECT_TRUE(*car.SettedData == kept);
    EXPECT_EQ(WheelShown(car), "Wheel Sport(Clone)");
    WheelCatalogue::Instance()->wheels.pop_back();

    // The counts below must cover only what BuyCarByID logs.
    log.Clear();
    car.BuyCarByID(0);
    EXPECT_EQ(log.Count("BOUGHT"), 0) << "owned already";
    // Car 3 is bought through car 0. The new record must be a default one, not a copy of the
    // caller's, and the caller must stay tied to record 0.
    car.BuyCarByID(3);
    EXPECT_EQ(log.Count("BOUGHT 3CAR by Reward"), 1);
    ASSERT_TRUE(P::IsCarOwned(3));
    EXPECT_TRUE(*P::CarCustomizationData[3] == P::CarCustomization{}) << "a new record";
    EXPECT_EQ(P::CarCustomizationData[0].get(), car.SettedData.get()) << "the caller's own record stays";
}
