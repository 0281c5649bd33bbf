#include <gtest/gtest.h>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "garage/AllowedCar.hpp"
#include "tests/garage/GarageFixture.hpp"

using engine::Color;
using engine::GameObject;
using P = PlayerProfile;

namespace {

CarCustomize* Look(GameObject* go) { return go->GetComponent<CarCustomize>(); }

engine::Color Paint(CarCustomize& car) { return car.BodyRenderer->sharedMaterials[car.BodyOrder]->color(); }

}  // namespace

using CarCustomizeTest = GarageFixture;

TEST_F(CarCustomizeTest, ASpawnedCarEditsACopyOfItsModelsRecordUntilItIsBought) {
    Boot();
    GameObject* model = AllowedCar::Instance()->cars[2].car.get();
    CarCustomize* modelLook = Look(model);
    modelLook->LastTires = 2;
    modelLook->LastSpoiler = 1;
    const PlayerProfile::CarCustomization modelRecord = *modelLook->SettedData;

    CarCustomize* car = Look(engine::Instantiate(model));
    EXPECT_NE(car->SettedData.get(), modelLook->SettedData.get());
    EXPECT_EQ(car->LastTires, 0) << "not part of the template";
    EXPECT_EQ(car->LastSpoiler, 0);
    Seconds(0.1f);  // its start fits the default wheel into its own record
    EXPECT_EQ(car->SettedData->OwnedTires, std::vector<int>{car->DefaultTire});
    EXPECT_TRUE(*modelLook->SettedData == modelRecord) << "the model's record is untouched";
    EXPECT_FALSE(P::IsCarOwned(2));

    car->BuyCar();
    ASSERT_TRUE(P::IsCarOwned(2));
    EXPECT_EQ(P::CarCustomizationData[2].get(), car->SettedData.get()) << "the car's record becomes the stored one";
    CarCustomize* second = Look(engine::Instantiate(model));
    EXPECT_EQ(second->SettedData.get(), car->SettedData.get()) << "a later car of an owned index takes it too";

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

TEST_F(CarCustomizeTest, RestoreColorShowsAStoredPaintAndWritesNothing) {
    Boot();
    CarCustomize& car = Shown();
    car.SettedData->BodyR = 0.1f;
    car.SettedData->BodyG = 0.9f;
    car.SettedData->BodyB = 0.2f;
    car.Save();
    const std::string before = engine::ReadFile(P::FilePath()).value_or("");
    car.DefaultColor = {0.5f, 0.5f, 0.5f};  // what a model's colour copied over it would be
    car.ApplyTempColor(Color::red());
    car.RestoreColor();
    EXPECT_EQ(Paint(car), (Color{0.1f, 0.9f, 0.2f}));
    EXPECT_EQ(car.DefaultColor, (Color{0.1f, 0.9f, 0.2f}));
    EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), before);

    // With no paint stored, the car's own colour is stored.
    car.SettedData->BodyG = 0.f;
    car.DefaultColor = {0.3f, 0.4f, 0.5f};
    car.RestoreColor();
    EXPECT_EQ(Paint(car), (Color{0.3f, 0.4f, 0.5f}));
    EXPECT_FLOAT_EQ(P::CarCustomizationData[0]->BodyG, 0.4f);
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

    PrefKeys::DriverSkin.Set(1);
    car.SetDriverMaterials();
    EXPECT_EQ(body->sharedMaterial()->name, "Suit 1");
    EXPECT_EQ(helmet->sharedMaterial()->name, "Helmet 1");

    PrefKeys::DriverSkin.Set(7);
    engine::LogCapture log;
    car.SetDriverMaterials();
    EXPECT_EQ(body->sharedMaterial()->name, "Suit 0");
    EXPECT_EQ(helmet->sharedMaterial()->name, "Helmet 0");
    EXPECT_EQ(log.Count("driver skin 7 does not exist"), 1);
}
