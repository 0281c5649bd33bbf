#pragma once
// A marker the traffic content carries; it holds nothing and does nothing.
#include "engine/core/Component.hpp"

class TrafficData : public engine::Behaviour {
public:
    ENGINE_COMPONENT(TrafficData)
};
