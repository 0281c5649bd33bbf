#pragma once
// "show map": the scene around the player's car seen from above, for a person at the terminal:
// walls and props, the parking spot's outline in its state, the car as an arrow of its heading,
// and a scale.
#include <iosfwd>
#include <optional>

class ParkingTarget;

namespace runner {

/// Metres across the map shows when not told otherwise.
constexpr float kMapWidth = 48.f;
/// Characters a row of the map holds (it has half as many rows).
constexpr int kMapColumns = 64;

/// Prints the map of the loaded scenes `width` metres across and `columns` characters wide
/// (an even number, at least 8), centred on the player's car.
void PrintMap(std::ostream& out, float width, int columns = kMapColumns);

/// Whether the spot's outline shows that all four corners of the car stand inside it.
bool CarInside(const ParkingTarget& spot);

/// The parking spot the map's legend tells of, as the player sees it.
struct SpotState {
    bool inside = false;   ///< all four corners of the car inside
    float accuracy = 0.f;  ///< how accurately the car stands, while it is inside
};
/// The first parking spot of the loaded scenes; none when they hold no spot.
std::optional<SpotState> ReadSpot();

}  // namespace runner
