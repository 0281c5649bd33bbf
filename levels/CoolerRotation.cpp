/*
 * Scaling by the fixed step makes speed mean degrees per second.
 */
#include "levels/CoolerRotation.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

void CoolerRotation::FixedUpdate() { transform()->Rotate({0.f, 0.f, speed * engine::Time::fixedDeltaTime}); }
