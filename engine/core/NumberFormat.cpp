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
    double r = std::round(static_cast<double>(value) * scale) / scale;
    if (r == 0.0) r = 0.0;  // never "-0.0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

}  // namespace engine
