#pragma once
// "show map": the scene around the player's car seen from above, for a person at the terminal:
// walls and props, the parking spot's outline in its state, the car as an arrow of its heading,
// and a scale.
#include <iosfwd>

namespace runner {

/// Metres across the map shows when not told otherwise.
constexpr float kMapWidth = 48.f;
/// Characters a row of the map holds (it has half as many rows).
constexpr int kMapColumns = 64;

/// Prints the map of the loaded scenes `width` metres across, centred on the player's car.
void PrintMap(std::ostream& out, float width);

}  // namespace runner
