#pragma once
// The scene's registry of barriers that open for every player of an online match. Only the
// registry so far; the remote calls come with online play.
// Fields set in scenes/MapScenes.cpp (BuildMap).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Animator.hpp"

class NetworkBarrier : public engine::Behaviour {
public:
    ENGINE_COMPONENT(NetworkBarrier)

    struct Animator_ {
        int NetId = 0;  ///< the barrier's number, not a network id
        engine::Ref<engine::Animator> Animator;
    };
    std::vector<Animator_> animators;
};
