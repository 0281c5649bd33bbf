/*
 * Loads the wheel catalogue on first request and keeps that object.
 */
#include "garage/WheelCatalogue.hpp"

#include "engine/resources/Resources.hpp"

WheelCatalogue* WheelCatalogue::Instance() {
    if (!instance) instance = engine::Assets::Get<WheelCatalogue>(kResourceName);
    return instance.get();
}
