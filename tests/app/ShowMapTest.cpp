/*
 * Runs the script command "show map" against a small hand-built scene and compares the text it
 * prints. SmallLot builds the scene, MapFixture boots an engine on it and runs scripts, and the
 * tests read the result from the fixture's output stream. That stream keeps growing from run to
 * run, so a test empties it before it reads a second map. The expected drawing follows from the
 * sizes and places in SmallLot: moving an object there changes the map.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner/ScriptRunner.hpp"
#include "app/runner/ShowMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/ParkingTarget.hpp"

using namespace engine;

namespace {

// The position is the centre of the box, local to the parent, so something that stands on the
// ground needs half its height in y: the 0.7 m cone sits at 0.35. A turned parent turns the size
// along with it.
GameObject* Box(const char* name, Vector3 at, Vector3 size, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// A lot with a wall along its north side, a cone, a spot south-east of the car, and the car
// facing east.
void SmallLot(Scene&) {
    // Its top is at -0.5 + 0.5 = 0, the height on which the wall and the cone stand.
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    Box("Wall", {0, 1.5f, 9}, {20, 3, 0.4f});
    Box("Cone", {-6, 0.35f, -4}, {0.4f, 0.7f, 0.4f});

    GameObject* spotObject = GameObject::Create("Spot");
    spotObject->transform()->localPosition = {6, 0, -4};
    auto* spot = spotObject->AddComponent<ParkingTarget>();
    spot->incorrectColor = Color::red();
    spot->correctColor = Color::green();
    auto* line = GameObject::Create("Outline", spotObject->transform())->AddComponent<LineRenderer>();
    // The points are in world space although the line hangs under the spot: x runs from 4.7 to 7.3
    // and z from -6.5 to -1.5, with the middle at (6, -4), the spot's own place. The fifth point
    // repeats the first to close the rectangle.
    line->SetPositions({{7.3f, 0, -1.5f}, {4.7f, 0, -1.5f}, {4.7f, 0, -6.5f}, {7.3f, 0, -6.5f}, {7.3f, 0, -1.5f}});
    // Starts in the incorrect colour, so the spot reads as not parked in until a test changes this
    // material.
    line->SetSharedMaterial(MakeMaterial("Outline", Color::red()));
    spot->targetLine = line;

    GameObject* car = GameObject::Create("Car");
    car->transform()->localRotation = Quaternion::Euler({0, 90, 0});
    auto* controller = car->AddComponent<CarController>();
    Box("Body", {0, 0.7f, 0}, {2, 1, 4}, car->transform());
    GameObject::Create("Kit")->AddComponent<VehicleSceneManager>()->activePlayerVehicle = controller;
}

// Members are built in the order they are declared, and the runner is handed the engine and both
// streams, so it has to come after them.
struct MapFixture {
    Engine engine{{{"Lot", SmallLot}}};
    std::ostringstream out, err;
    runner::ScriptRunner runner{engine, out, err, {}};
    MapFixture() { engine.Boot(0); }
    int Run(const std::string& script) {
        std::istringstream in(script);
        return runner.Run(in, "t.qms");
    }
};

}  // namespace

TEST(ShowMap, DrawsTheSceneFromAboveAroundTheCar) {
    MapFixture f;
    // The map is 64 columns by 32 rows. The wall spans x -10 to 10, so it runs from (-10 + 12) /
    // 0.375 = 5.3 to (10 + 12) / 0.375 = 58.7 and fills columns 5 to 58 counted from 0, 54 signs.
    // A cell that is only partly covered is drawn too.
    ASSERT_EQ(f.Run("show map 24\n"), runner::kOk);
    // North up, 0.375 m a column and 0.75 m a row: the wall 9 m north, the cone 6 m west and 4 m
    // south, the spot's outline south-east, the car 4 m long pointing east; ground left out.
    EXPECT_EQ(f.out.str(), R"(map: Lot, 24.0 m across around the car at (0.0, 0.0), north up
+----------------------------------------------------------------+
|                                                                |
|                                                                |
|                                                                |
|     ######################################################     |
|     ######################################################     |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                          >>>>>>>>>>>>                          |
|                          >>>>>>>>>>>>                          |
|                          >>>>>>>>>>>>                          |
|                          >>>>>>>>>>>>                          |
|                                            ::::::::            |
|                                            :      :            |
|                                            :      :            |
|               ##                           :      :            |
|                                            :      :            |
|                                            :      :            |
|                                            ::::::::            |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
|                                                                |
+----------------------------------------------------------------+
  |----| 2 m   # walls and props   > the car, heading 90 (east)
  spot :::: the car is not inside
)");
}

TEST(ShowMap, TheSpotShowsItsStateAndAFarSpotIsNamed) {
    MapFixture f;
    auto* spot = FindObjectOfType<ParkingTarget>();
    spot->currentPercent = 96.5f;
    EXPECT_FALSE(runner::ReadSpot()->inside);
    EXPECT_EQ(runner::ReadSpot()->accuracy, 0.f);  // what is left of the last park is no accuracy
    // ReadSpot takes inside from the colour of the line: once it equals correctColor the spot
    // counts as parked in, and only then is currentPercent passed on as the accuracy.
    spot->targetLine->sharedMaterial()->SetMainColor(spot->correctColor);
    EXPECT_TRUE(runner::ReadSpot()->inside);
    EXPECT_EQ(runner::ReadSpot()->accuracy, 96.5f);
    ASSERT_EQ(f.Run("show map 24\n"), runner::kOk);
    EXPECT_NE(f.out.str().find("  spot ==== all four corners of the car inside\n"), std::string::npos) << f.out.str();

    f.out.str("");
    // 8 m across leaves 4 m to each side, and the outline starts 4.7 m east, so the spot is named
    // instead of drawn. Its distance is sqrt(6*6 + 4*4) = 7.2, printed as 7 m.
    ASSERT_EQ(f.Run("show map 8\n"), runner::kOk);
    EXPECT_NE(f.out.str().find("  spot 7 m south-east, off the map (show map 25 takes it in)\n"), std::string::npos)
        << f.out.str();

    f.out.str("");
    EXPECT_EQ(f.Run("show map 3\n"), runner::kBadScript);
    EXPECT_EQ(f.Run("show lamp\n"), runner::kBadScript);
}

// A heavy car's springs let its origin sink below the ground it stands on; the ground is still
// the ground, not a wall all round.
TEST(ShowMap, ACarSunkOnItsSpringsStillSeesTheGroundAsGround) {
    MapFixture f;
    ASSERT_EQ(f.Run("show map 24\n"), runner::kOk);
    const std::string standing = f.out.str();
    f.out.str("");
    // The ground's top at 0 is now 0.15 m above the car's origin. x and z stay as they were, so
    // the whole text has to match.
    VehicleSceneManager::Instance()->activePlayerVehicle->transform()->localPosition = {0, -0.15f, 0};
    ASSERT_EQ(f.Run("show map 24\n"), runner::kOk);
    EXPECT_EQ(f.out.str(), standing);
}
