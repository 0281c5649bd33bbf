#pragma once
// What a car looks like as drawn, in one line, for a player reading the screen as text:
//   paint #D9261A glass #000000CC rim #FFFFFF wheel "Wheel Steel" spoiler none plate EU "Q-MRK" driver "Suit Red"
//   lights off
#include <string>

#include "engine/core/GameObject.hpp"

/// The look of `car` (an object with CarCustomize): body paint, glass tint with its alpha, rim
/// colour and model of the fitted wheels, the spoiler shown, the plate in use with the text it
/// shows, the driver's suit, and whether the headlights are on.
std::string DescribeCarLook(const engine::GameObject& car);
