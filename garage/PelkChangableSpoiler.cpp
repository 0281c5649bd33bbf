/*
 * Loads the spoiler prices on first request, then returns that same object.
 */
#include "garage/PelkChangableSpoiler.hpp"

#include "engine/resources/Resources.hpp"

PelkChangableSpoiler* PelkChangableSpoiler::Instance() {
    if (!instance) instance = engine::Assets::Get<PelkChangableSpoiler>("ChangableSpoiler");
    return instance.get();
}
