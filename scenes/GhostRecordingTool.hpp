#pragma once
// The level designers' ghost recording: a level opened with the ghost recorder on the player's car.
// They drive with W, A, S and D, since the arrow keys work the recorder: Up starts and stops a
// recording, Down previews it, Left saves "Level N Ghost.json" into the chosen folder.
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

namespace scenes {

/// The game's build list with the recorder mounted in every career map, saving into `folder`.
std::vector<engine::SceneInfo> GhostRecordingBuildList(const std::string& folder);
/// Writes the preferences that open `level` (one of the level layouts) as a single-player level
/// from a cold start, the first level's control choice answered.
void PrepareGhostRecording(int level);

}  // namespace scenes
