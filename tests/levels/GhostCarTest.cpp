/*
 * Runs real career levels to check the recorded ghost car. The ghost is placed at the player's
 * start, waits until the player's car has control, replays its drive to the parking spot and stops
 * its engine, without colliding or affecting the level's result. It stays inactive where the level
 * has no ghost file or the game is not single-player.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/vehicle/CarController.hpp"
#include "levels/GhostCarStarter.hpp"
#include "levels/GhostMovementPlayer.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using engine::GameObject;
using engine::Vector3;

namespace {

class GhostCar : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::Resources::SetContentRoot(QM_CONTENT_DIR);
        // Which layers ignore each other is global physics state that outlives an engine. It is
        // reset before and after the test so that the ghost's layer setting neither arrives from
        // nor leaks into another one.
        engine::Physics::ResetLayerCollisions();
        MakeEngine();
    }
    void TearDown() override {
        engine::Physics::ResetLayerCollisions();
        LevelSceneTest::TearDown();
    }
    static GameObject* Ghost() {
        // Inactive objects are included, because a ghost that is not used is switched off, not
        // removed; a null result means that no starter exists at all.
        auto* starter = engine::FindObjectOfType<GhostCarStarter>(true);
        return starter ? starter->gameObject() : nullptr;
    }
};

}  // namespace

// Level 0 ships with a recorded ghost: it waits at the start pose and drives once the player may.
TEST_F(GhostCar, ACareerLevelWithAGhostFileReplaysItFromThePlayersStartWithoutTouchingTheLevel) {
    PrefKeys::PassedLevel.Set(0, 1);  // no control choice, which would pause the game
    OpenOffline(0, kMapParkingLot);
    engine_->Step(dt);
    GameObject* ghost = Ghost();
    ASSERT_TRUE(ghost);
    ASSERT_TRUE(ghost->activeInHierarchy());
    EXPECT_EQ(ghost->layer, scenes::kGhostLayer);
    EXPECT_TRUE(ghost->GetComponentsInChildren<engine::BoxCollider>().empty()) << "it touches nothing";
    // The whole hierarchy is checked, since a single child still tagged as the player could be
    // taken for the player's car.
    for (engine::Transform* t : ghost->GetComponentsInChildren<engine::Transform>())
        EXPECT_FALSE(t->gameObject()->CompareTag("Player")) << t->gameObject()->name;
    EXPECT_LT(Vector3::Distance(ghost->transform()->position(), loader()->allLevelData.startPosition), 0.3f);
    auto* player = ghost->GetComponent<GhostMovementPlayer>();
    EXPECT_EQ(player->levelID, 0);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(scenes::kGhostLayer, 8));

    engine_->StepSeconds(2.f, dt);
    EXPECT_FALSE(player->canStart) << "the player's car has no control yet";
    EXPECT_EQ(player->InspectState(), "");
    auto* car = playerCar()->GetComponent<engine::CarController>();
    // Given by hand, as this is the signal the ghost waits for. The player's car gets no input, so
    // whatever reaches the spot below is the ghost.
    car->canControl = true;
    engine_->StepSeconds(0.5f, dt);
    EXPECT_TRUE(player->canStart);
    EXPECT_EQ(player->InspectState(), "ghost replaying");
    engine_->StepSeconds(6.f, dt);
    EXPECT_EQ(player->InspectState(), "ghost finished");
    EXPECT_FALSE(ghost->GetComponent<engine::CarController>()->engineRunning);

    // It drove to the spot; the player's car, which stayed put, has neither parked nor crashed.
    GameObject* spot = nullptr;
    for (GameObject* o : spawned())
        if (o->CompareTag("ParkingTarget")) spot = o;
    ASSERT_TRUE(spot);
    EXPECT_LT(Vector3::Distance(ghost->transform()->position(), spot->transform()->position()), 1.f);
    EXPECT_FALSE(LevelManager::instance->isParked);
    EXPECT_FALSE(LevelManager::instance->finished);
    // Still the full three stars: the ghost's drive and arrival cost the player nothing.
    EXPECT_EQ(LevelManager::instance->starsCount, 3);
}

TEST_F(GhostCar, NoGhostCarWithoutAGhostFileOrOutsideASinglePlayerLevel) {
    OpenOffline(1, kMapParkingLot);
    engine_->Step(dt);
    ASSERT_TRUE(Ghost());
    EXPECT_FALSE(Ghost()->activeSelf()) << "level 1 has no ghost file";

    // An online duel of level 0 loads the same file, but no ghost drives there.
    engine_.reset();
    engine::PlayerPrefs::DeleteAll();
    MakeEngine();
    // The same level whose ghost drives in the test above, but opened without the offline set-up,
    // so the game mode alone keeps the ghost switched off.
    PrefKeys::currentLevel.Set(0);
    Open(kMapParkingLot);
    engine_->Step(dt);
    EXPECT_FALSE(Ghost()->activeSelf());
}
