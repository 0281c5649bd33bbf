#pragma once
// A start position for players: registers its transform with the network manager while it lives.
#include "engine/core/Component.hpp"

namespace engine::net {

class NetworkStartPosition : public Behaviour {
public:
    ENGINE_COMPONENT(NetworkStartPosition)
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::net
