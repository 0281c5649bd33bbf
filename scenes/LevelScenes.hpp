#pragma once
// The map scenes of the build list and the level content they read.
#include <vector>

#include "engine/core/Scene.hpp"

namespace scenes {

inline constexpr const char* kLevelElementsAsset = "LevelElements";
inline constexpr const char* kLevelElementsOnlineAsset = "LevelElementsOnline";
inline constexpr const char* kOfflineCarsAsset = "AllowedCarsOFFList";
inline constexpr const char* kSpoilersAsset = "ChangableSpoiler";

/// The map scenes in build order: "ParkingLot", "Harbour", "Downtown", "BigCity".
std::vector<engine::SceneInfo> MapScenes();

/// Registers the level object catalogues, the car catalogue and the wheel and spoiler catalogues
/// in engine::Assets, and forgets catalogues loaded before. Once per engine, after it is made.
void RegisterLevelAssets();

}  // namespace scenes
