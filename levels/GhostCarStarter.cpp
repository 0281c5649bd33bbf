/*
 * Places the ghost at the level's start pose and holds it until the player's car can be
 * controlled. Start switches the object off unless an offline career level is loaded and a text
 * resource exists at its ghost path.
 */
#include "levels/GhostCarStarter.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/LevelLoader.hpp"

void GhostCarStarter::Start() {
    // The instance test must precede LevelLoaded, and it also covers the unguarded use of the
    // instance further down.
    const bool careerLevel = PrefKeys::IsOffline.Has() && !PrefKeys::IsTestCar.Has() && LevelLoader::instance &&
                             LevelLoader::instance->LevelLoaded;
    const int level = PrefKeys::currentLevel.Get();
    if (!ghost || !careerLevel || !engine::Resources::LoadText(GhostPath(level))) {
        gameObject()->SetActive(false);
        return;
    }
    ghost->levelID = level;
    // Its wheels stand on the ground only: the player's car is not there for them.
    engine::Physics::IgnoreLayerCollision(gameObject()->layer, CarLayer);
    const LevelLoaderDataJson& data = LevelLoader::instance->allLevelData;
    transform()->SetPositionAndRotation(data.startPosition, engine::Quaternion::Euler(data.startRotation));
}

void GhostCarStarter::Update() {
    // Once canStart is set the work is done, so later frames leave here.
    if (!ghost || ghost->canStart) return;
    auto* kit = engine::VehicleSceneManager::Instance();
    engine::CarController* player = kit ? kit->activePlayerVehicle.get() : nullptr;
    if (player && player->canControl) ghost->canStart = true;
}
