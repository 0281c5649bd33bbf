#pragma once
// The garage's top bar: the experience-points package's level, XP and bar.
#include "engine/core/GameObject.hpp"

class TopBarManager;

namespace scenes {

/// Builds "TopBar" under `parent` (else at the scene root), with the package's receiver on "XpPlayer".
TopBarManager* BuildTopBar(engine::Transform* parent = nullptr);

}  // namespace scenes
