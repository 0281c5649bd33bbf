/*
 * Checks the props built into the game's maps and level catalogues, some as templates read from
 * the asset store, the others inside opened maps, where the engine is stepped and the player's car
 * is put on or driven at them. The fixture sets the content root and makes an engine before the
 * test body. Tests that visit several levels or maps make a fresh engine for each pass, so
 * searches by path or type see just the current scene. Many expectations are figures about the
 * content, so editing a layout or template can fail them with no code changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/VolumetricLightBeam.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/PoliceSiren.hpp"
#include "levels/BarricadeLight.hpp"
#include "levels/BarrierManager.hpp"
#include "levels/ColumnControllerParking.hpp"
#include "levels/CoolerRotation.hpp"
#include "levels/DayNightCycle.hpp"
#include "levels/ElevatorDoorController.hpp"
#include "levels/HideArrowTrigger.hpp"
#include "levels/ModeManager.hpp"
#include "levels/OpenDoorsTrigger.hpp"
#include "levels/PoliceChaseTrigger.hpp"
#include "levels/StoneCollision.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "scenes/LevelLayouts.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using engine::Bounds;
using engine::GameObject;
using engine::Vector3;

namespace {

class MapPropsContent : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::Resources::SetContentRoot(QM_CONTENT_DIR);
        // The catalogue test reads assets without opening a scene, so the engine is made here and
        // not left to the open helpers.
        MakeEngine();
    }
    // The world boxes of every collider below `root`, triggers included.
    static std::vector<Bounds> BoxesBelow(const GameObject* root) {
        std::vector<Bounds> out;
        for (const engine::BoxCollider* c : root->GetComponentsInChildren<engine::BoxCollider>(true))
            out.push_back(c->bounds());
        return out;
    }
};

}  // namespace

TEST_F(MapPropsContent, BarriersGatesArrowsAndRoadWorksCarryTheirTriggersAndLamps) {
    auto offline = engine::Assets::Get<LevelElements>(scenes::kLevelElementsAsset);
    auto online = engine::Assets::Get<LevelElements>(scenes::kLevelElementsOnlineAsset);
    // The third container entry is a barrier too and has to pass the same checks as the park
    // barrier.
    for (const GameObject* barrier : {offline->ParkBarrier.get(), offline->containers[2].get()}) {
        SCOPED_TRACE(barrier->name);
        auto* opener = barrier->GetComponentInChildren<BarrierManager>(true);
        ASSERT_TRUE(opener);
        // The script may sit on a child, but the animator it opens has to be the one on the
        // barrier's root.
        EXPECT_EQ(opener->Open.get(), barrier->GetComponent<engine::Animator>());
        EXPECT_TRUE(opener->GetComponent<engine::BoxCollider>()->isTrigger);
        const auto& clips = barrier->GetComponent<engine::Animator>()->clips;
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].parameter, "Open");
        auto* arm = clips[0].target.get();
        ASSERT_TRUE(arm);
        EXPECT_TRUE(arm->GetComponent<engine::Rigidbody>()->isKinematic()) << "a moving arm pushes, it does not pass";
        EXPECT_FALSE(barrier->GetComponentInChildren<BarrierManagerNetwork>(true));
    }
    // The online catalogue swaps the script: the network version must be there and the offline one
    // must not, the reverse of the loop above.
    for (const GameObject* barrier : {online->ParkBarrier.get(), online->containers[2].get()}) {
        EXPECT_TRUE(barrier->GetComponentInChildren<BarrierManagerNetwork>(true));
        EXPECT_FALSE(barrier->GetComponentInChildren<BarrierManager>(true));
    }
    for (const auto* catalogue : {offline.get(), online.get()})
        for (const GameObject* arrow :
             {catalogue->leftArrow.get(), catalogue->rightArrow.get(), catalogue->forwardArrow.get()}) {
            EXPECT_TRUE(arrow->GetComponent<HideArrowTrigger>());
            EXPECT_TRUE(arrow->GetComponent<engine::BoxCollider>()->isTrigger);
            // AnArrowOfALevelHidesWhileThePlayersCarStandsOnIt takes child 0 as the part that
            // hides. The trigger box is on the arrow itself, so it stays active while the paint is
            // hidden and can still notice the car leaving.
            EXPECT_EQ(arrow->transform()->GetChild(0)->gameObject()->name, "Paint");
        }
    const GameObject* works = offline->PremadeObstacles[2].get();
    const auto lamps = works->GetComponentsInChildren<BarricadeLight>(true);
    // Without at least one lamp the loop below would pass having checked nothing.
    ASSERT_GE(lamps.size(), 1u);
    for (const BarricadeLight* lamp : lamps) {
        EXPECT_TRUE(lamp->GetComponent<engine::LensFlare>());
        EXPECT_EQ(lamp->GetComponent<engine::Animator>()->floatChannels.size(), 1u);
    }
}

// Every map prop stands clear of what any level of its map places, and of its start pose.
TEST_F(MapPropsContent, TheQuayAndTheCarParkStandClearOfEveryLevelOfTheirMap) {
    const std::pair<const char*, const char*> props[] = {{kMapHarbour, "World/Quay"},
                                                         {kMapDowntown, "World/CarParkEntrance"}};
    for (const auto& [map, path] : props) {
        int levels = 0;
        for (const LevelLayout& l : LevelLayouts()) {
            if (l.map != map) continue;
            SCOPED_TRACE(l.levelID);
            ++levels;
            // A fresh engine per level keeps the previous level's objects out of the boxes
            // collected below.
            engine_.reset();
            MakeEngine();
            OpenOffline(l.levelID, l.map);
            engine_->Step(dt);
            GameObject* prop = GameObject::Find(path);
            ASSERT_TRUE(prop) << path;
            // The list begins with the player's car, so its start pose counts as occupied ground
            // just like the spawned objects.
            std::vector<Bounds> level = BoxesBelow(playerCar());
            for (GameObject* o : spawned())
                for (const Bounds& b : BoxesBelow(o)) level.push_back(b);
            for (const Bounds& p : BoxesBelow(prop))
                for (const Bounds& b : level) {
                    Bounds margin = b;
                    // Extents are half sizes, so this asks for a gap of 1 on each side in x and z
                    // and leaves the height alone. A box centred at x = 10 with extents.x = 2
                    // spans 8 to 12 and grows to 7 to 13: a prop ending at 6.5 passes, one ending
                    // at 7.5 fails if it overlaps in y and z too. The copy keeps the growth from
                    // adding up over the prop's boxes.
                    margin.extents += Vector3(1.f, 0.f, 1.f);
                    EXPECT_FALSE(p.Intersects(margin))
                        << path << " reaches into the level at " << b.center.x << "," << b.center.z;
                }
        }
        // Guards against a map name that matches no layout, in which case the loop would skip
        // every level and pass.
        EXPECT_GE(levels, 4) << map;
    }
}

TEST_F(MapPropsContent, TheHarbourQuayHasStoneBollardsWithLamps) {
    OpenOffline(4, kMapHarbour);
    GameObject* quay = GameObject::Find("World/Quay");
    ASSERT_TRUE(quay);
    const auto stones = quay->GetComponentsInChildren<StoneCollision>();
    ASSERT_GE(stones.size(), 3u);
    for (const StoneCollision* s : stones) {
        EXPECT_TRUE(s->StonesPs);
        EXPECT_TRUE(s->GetComponentInChildren<engine::VolumetricLightBeam>());
        // The joint goes with the solid box checked next: a car collides with the stone, and the
        // crash test below expects the stone not to move.
        EXPECT_TRUE(s->GetComponent<engine::FixedJoint>());
        EXPECT_FALSE(s->GetComponent<engine::BoxCollider>()->isTrigger) << "a car hits it";
    }
}

TEST_F(MapPropsContent, DowntownsCarParkHasADoorALiftColumnsAndAFan) {
    OpenOffline(8, kMapDowntown);
    GameObject* entrance = GameObject::Find("World/CarParkEntrance");
    ASSERT_TRUE(entrance);
    auto* door = entrance->GetComponentInChildren<OpenDoorsTrigger>();
    // Both are needed before going on, since the next line reads the clips through door->Open.
    ASSERT_TRUE(door && door->Open);
    EXPECT_EQ(door->Open->clips.size(), 1u);
    auto* lift = entrance->GetComponentInChildren<ElevatorDoorController>();
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->GetComponent<engine::Animator>()->clips.size(), 2u);
    const auto columns = entrance->GetComponentsInChildren<ColumnControllerParking>();
    ASSERT_EQ(columns.size(), 2u);
    for (ColumnControllerParking* c : columns) EXPECT_FLOAT_EQ(c->TakeHeight(), 3.f);
    EXPECT_TRUE(entrance->GetComponentInChildren<CoolerRotation>());

    // A car driving up to it opens the door; Backspace works the lift.
    engine_->StepSeconds(1.f, dt);
    // The door has to be seen closed first, otherwise finding it open later would not show that
    // the car opened it.
    EXPECT_EQ(door->InspectState(), "door closed");
    // The car is put in front of the door in one move, so the two seconds that follow are for the
    // trigger to notice it and the door to finish opening.
    playerCar()->transform()->SetPositionAndRotation({15.f, 0.6f, 54.f}, engine::Quaternion::identity());
    engine_->StepSeconds(2.f, dt);
    EXPECT_EQ(door->InspectState(), "door open");
    EXPECT_EQ(door->Open->currentState, "Open");
    // The key is down for a single step, which gives the lift one press; the 1.5 seconds after the
    // release let its door move.
    engine::Input::SetKey(engine::KeyCode::Backspace, true);
    engine_->Step(dt);
    engine::Input::SetKey(engine::KeyCode::Backspace, false);
    engine_->StepSeconds(1.5f, dt);
    EXPECT_EQ(lift->InspectState(), "lift door open");
}

TEST_F(MapPropsContent, ACarHittingABollardOnTheQuayBurstsItsStonesAndPutsItsLampOut) {
    OpenOffline(4, kMapHarbour);
    engine_->StepSeconds(0.5f, dt);
    GameObject* bollard = GameObject::Find("World/Quay/Bollard 1");
    ASSERT_TRUE(bollard);
    const Vector3 at = bollard->transform()->position();
    GameObject* car = playerCar();
    // The car starts 5 behind the stone on z and heads for it at 6 per second. Even measured
    // between centres that takes about 0.83 seconds, so 1.5 seconds leave room for some loss of
    // speed and for the effects of the hit.
    car->transform()->SetPositionAndRotation({at.x, 0.6f, at.z - 5.f}, engine::Quaternion::identity());
    car->GetComponent<engine::Rigidbody>()->SetVelocity({0.f, 0.f, 6.f});
    engine_->StepSeconds(1.5f, dt);
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "COLLISION ENTER WITH  " + car->name));
    EXPECT_FALSE(bollard->GetComponentInChildren<engine::VolumetricLightBeam>(true)->enabled());
    // The second bollard was not touched: its lamp must stay lit, which shows that a hit puts out
    // just the struck stone's lamp.
    EXPECT_TRUE(
        GameObject::Find("World/Quay/Bollard 2")->GetComponentInChildren<engine::VolumetricLightBeam>()->enabled());
    EXPECT_LT(Vector3::Distance(bollard->transform()->position(), at), 1e-4f) << "the stone stays where it stands";
    engine_->StepSeconds(2.f, dt);
    // The search covers the whole scene, so a particle system left over from anything else fails
    // this as well.
    EXPECT_TRUE(engine::FindObjectsOfType<engine::ParticleSystem>().empty()) << "the bursts are gone once played";
}

TEST_F(MapPropsContent, APoliceCarOfEitherKindStandsAheadOfEveryCitySpawnPoint) {
    Open(kMapBigCity);
    auto* modes = engine::FindObjectOfType<ModeManager>();
    ASSERT_TRUE(modes);
    auto* traffic = engine::TrafficStarter::Instance();
    ASSERT_TRUE(traffic);
    const auto police = engine::FindObjectsOfType<PoliceChaseTrigger>();
    // The loop pairs police car i with spawn point i, so besides equal counts it relies on the
    // search returning the cars in the order of SpawnPoints.
    ASSERT_EQ(police.size(), modes->SpawnPoints.size());
    int spawning = 0;
    for (size_t i = 0; i < police.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Transform* spawn = modes->SpawnPoints[i]->transform();
        // In the spawn point's own frame x is sideways and z is straight ahead, whichever way the
        // point faces. For a point at (10, 0, 0) facing +x, a police car at (35, 0, 0) comes out
        // as (0, 0, 25), which is in the lane and between 15 and 40 ahead.
        const Vector3 ahead = spawn->InverseTransformPoint(police[i]->transform()->position());
        EXPECT_NEAR(ahead.x, 0.f, 0.5f) << "in the spawn point's lane";
        EXPECT_GT(ahead.z, 15.f);
        EXPECT_LT(ahead.z, 40.f);
        EXPECT_EQ(police[i]->gameObject()->layer, scenes::kTrafficLayer);
        EXPECT_TRUE(police[i]->policeSiren);
        EXPECT_FALSE(police[i]->GetComponent<engine::CarController>()->canControl) << "it does not drive on our keys";
        if (police[i]->MustSpawn) {
            ++spawning;
            ASSERT_TRUE(police[i]->PoliceCar);
            EXPECT_TRUE(police[i]->PoliceCar->gameObject()->isTemplate());
        }
        EXPECT_NE(std::find(traffic->vehicles.begin(), traffic->vehicles.end(),
                            engine::Ref<GameObject>(police[i]->gameObject())),
                  traffic->vehicles.end());
    }
    // Both kinds must occur: with four spawn points, one to three cars of the spawning kind pass,
    // none or four fail.
    EXPECT_GT(spawning, 0);
    EXPECT_LT(spawning, static_cast<int>(police.size()));
}

TEST_F(MapPropsContent, EveryMapHasASunPivotWithTheSunAsFirstChildAndItsOwnLighting) {
    for (const char* map : {kMapParkingLot, kMapHarbour, kMapDowntown, kMapBigCity}) {
        SCOPED_TRACE(map);
        engine_.reset();
        // Render settings are static and outlive the engine. Without this reset, fog or a skybox
        // set by the previous map would satisfy the checks for a map that sets none.
        engine::RenderSettings::Reset();
        MakeEngine();
        Open(map);
        engine_->Step(dt);
        auto* cycle = engine::FindObjectOfType<DayNightCycle>();
        ASSERT_TRUE(cycle);
        EXPECT_EQ(DayNightCycle::instance(), cycle);
        ASSERT_GE(cycle->transform()->childCount(), 1);
        engine::GameObject* sun = cycle->transform()->GetChild(0)->gameObject();
        ASSERT_TRUE(sun->GetComponent<engine::Light>());
        EXPECT_EQ(sun->GetComponent<engine::Light>()->layerShadowCullDistances.size(), 32u);
        EXPECT_FALSE(cycle->sunExposure.keys().empty());
        EXPECT_TRUE(engine::RenderSettings::fog);
        EXPECT_TRUE(engine::RenderSettings::skybox);
        EXPECT_GT(cycle->sunExposure.Evaluate(0.5f), cycle->sunExposure.Evaluate(0.f)) << "brighter at noon";
    }
}

TEST_F(MapPropsContent, AnArrowOfALevelHidesWhileThePlayersCarStandsOnIt) {
    // Keeps the first level's control choice from opening, which would stop time and with it the
    // steps below.
    PrefKeys::PassedLevel.Set(0, 1);
    OpenOffline(0, kMapParkingLot);
    engine_->StepSeconds(0.5f, dt);
    GameObject* arrow = nullptr;
    for (GameObject* o : spawned())
        if (o->CompareTag("ForwardArrow")) arrow = o;
    ASSERT_TRUE(arrow);
    GameObject* paint = arrow->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(paint->activeSelf());
    const Vector3 on = arrow->transform()->position();
    // Only x and z come from the arrow; the height is set to 0.6 so that the car does not take
    // over the arrow's own height.
    playerCar()->transform()->SetPosition({on.x, 0.6f, on.z});
    engine_->StepSeconds(0.5f, dt);
    EXPECT_FALSE(paint->activeSelf());
    // Eight back along z has to be outside the trigger, and the paint must then return: the arrow
    // is hidden for the car's stay, not used up by the first visit.
    playerCar()->transform()->SetPosition({on.x, 0.6f, on.z - 8.f});
    engine_->StepSeconds(0.5f, dt);
    EXPECT_TRUE(paint->activeSelf());
}
