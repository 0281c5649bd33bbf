#include "engine/net/NetworkIdentity.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/NetState.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine::net {

NetworkConnection* NetworkIdentity::connectionToClient() const {
    return net_.ownerConnection >= 0 && net_.isServer ? NetworkServer::connection(net_.ownerConnection) : nullptr;
}

const std::vector<NetworkBehaviour*>& NetworkIdentity::behaviours() {
    if (!behavioursKnown_) {
        behaviours_ = GetComponentsInChildren<NetworkBehaviour>(true);
        if (behaviours_.size() > 255) behaviours_.resize(255);
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->componentIndex = static_cast<uint8_t>(i);
        behavioursKnown_ = true;
    }
    return behaviours_;
}

void NetworkIdentity::OnDestroy() {
    // A spawned object destroyed on the server goes on every client too; a scene change empties the
    // tables first, so a closing scene sends nothing.
    NetState& s = NetState::Get();
    if (net_.netId == 0) return;
    auto drop = [&](std::map<uint32_t, Ref<NetworkIdentity>>& table) {
        auto it = table.find(net_.netId);
        if (it != table.end() && it->second.get() == this) table.erase(it);
    };
    if (net_.isServer) ServerForget(*this);
    drop(s.clientSpawned);
    if (s.localPlayer.get() == this) s.localPlayer = nullptr;
}

}  // namespace engine::net
