#pragma once
// The networked look of an online car. Only what the car's own start reads so far: that the car
// is an online one, and whether this peer owns it. The replicated record and its change hook come
// with online play.
#include "engine/core/Component.hpp"

class NetworkCustomize : public engine::Behaviour {
public:
    ENGINE_COMPONENT(NetworkCustomize)

    /// This peer owns the car (the networking library's authority flag).
    bool hasAuthority = false;
};
