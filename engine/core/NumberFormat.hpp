#pragma once
// Numbers as the UI writes them (the engine's standard numeric formats).
#include <string>

namespace engine {

/// General form: up to 7 significant digits, no trailing zeros ("97.4", "0.5", "1234567").
std::string FormatGeneral(float value);
/// Fixed form with `decimals` digits after the point, halves rounded away from zero ("97.4", "734").
std::string FormatFixed(float value, int decimals);

}  // namespace engine
