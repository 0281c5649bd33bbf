#pragma once
// Templates that the map scenes place or that their props spawn: the chasing police car, the stone
// burst of a bollard. Built once per engine with the level assets.
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/vehicle/AICarController.hpp"

namespace scenes {

inline constexpr const char* kMapPropTemplatesAsset = "MapPropTemplates";

/// The layer of the city's traffic cars (police included): not the player's car layer, so that the
/// player hits them in every mode whatever the car-to-car switch says.
inline constexpr int kTrafficLayer = 9;

/// The layer of the ghost car, which meets no car: it never touches, opens or parks anything.
inline constexpr int kGhostLayer = 13;

struct MapPropTemplates {
    engine::Ref<engine::GameObject> policeChaseCar;  ///< spawned in place of a parked police car
    engine::Ref<engine::GameObject> stoneBurst;      ///< a bollard's burst of stones
};

/// Builds the templates. Needs an engine.
std::shared_ptr<MapPropTemplates> BuildMapPropTemplates();

/// A police car on `root`: body, kit controller without control, AI driver (off), siren with its
/// two lamps, siren sound (off until the chase), waypoint indicator (off). Returns its AI driver.
engine::AICarController* MakePoliceCar(engine::GameObject* root);

}  // namespace scenes
