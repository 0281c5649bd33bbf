/*
 * Turns floats, vectors and colours into text with snprintf; the vector and colour forms join
 * FormatFixed results, so they share its rounding and its handling of negative zero.
 */
#include "engine/core/NumberFormat.hpp"

#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatGeneral(float value) {
    char buf[32];
    // Seven significant digits with an upper-case exponent, as the platform's general format.
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

std::string FormatFixed(float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounding here settles ties before printf sees them: 0.125 at 2 decimals becomes 12.5, then
    // 13, and prints as "0.13".
    double r = std::round(static_cast<double>(value) * scale) / scale;
    if (r == 0.0) r = 0.0;  // never "-0.0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

std::string FormatVector(Vector3 v) {
    return "(" + FormatFixed(v.x, 2) + ", " + FormatFixed(v.y, 2) + ", " + FormatFixed(v.z, 2) + ")";
}

std::string FormatColor(Color c) {
    return "RGBA(" + FormatFixed(c.r, 3) + ", " + FormatFixed(c.g, 3) + ", " + FormatFixed(c.b, 3) + ", " +
           FormatFixed(c.a, 3) + ")";
}

}  // namespace engine
