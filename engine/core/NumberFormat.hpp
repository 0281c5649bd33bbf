#pragma once
// Numbers as the UI writes them (the engine's standard numeric formats).
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

/// General form: up to 7 significant digits, no trailing zeros ("97.4", "0.5", "1234567").
std::string FormatGeneral(float value);
/// Fixed form with `decimals` digits after the point, halves rounded away from zero ("97.4", "734").
std::string FormatFixed(float value, int decimals);
/// A vector as the engine logs it: "(12.00, 0.60, 10.00)".
std::string FormatVector(Vector3 v);
/// A colour as the engine logs it: "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string FormatColor(Color c);

}  // namespace engine
