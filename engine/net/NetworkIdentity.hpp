#pragma once
// The network identity of an object: its net id, who owns it, and its networked components.
//
// Net ids are handed out by the server in spawn order, from 1. Objects that a scene builder creates
// with an identity are scene objects: every peer numbers them in creation order (sceneId 1, 2, ...)
// when the scene opens, which is how a client matches the server's scene objects with its own.
// An object made from a registered template carries the template's name as assetId.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine::net {

class NetworkBehaviour;
class NetworkConnection;

class NetworkIdentity : public Behaviour {
public:
    ENGINE_COMPONENT(NetworkIdentity)
    NetworkIdentity() = default;
    /// A copy (an instance of a template) keeps the asset id and nothing of the network state.
    NetworkIdentity(const NetworkIdentity& o) : Behaviour(o), assetId(o.assetId) {}

    /// Name of the registered template this object was made from; empty for a scene object.
    std::string assetId;
    /// Position of a scene object in its scene's creation order, from 1; 0 for a spawned instance.
    uint32_t sceneId = 0;

    uint32_t netId() const { return net_.netId; }
    bool isServer() const { return net_.isServer; }
    bool isClient() const { return net_.isClient; }
    bool isLocalPlayer() const { return net_.isLocalPlayer; }
    /// This peer's client owns the object (its player, or an object spawned with it as owner).
    bool hasAuthority() const { return net_.isOwned; }
    /// On the server: the owner's connection id, or -1 for a server-owned object.
    int ownerConnectionId() const { return net_.ownerConnection; }
    NetworkConnection* connectionToClient() const;

    /// Its networked components (on it and its children, in order), as the wire numbers them.
    const std::vector<NetworkBehaviour*>& behaviours();

    void OnDestroy() override;

    /// The network state, written by the library only.
    struct Fields {
        uint32_t netId = 0;
        bool isServer = false, isClient = false, isLocalPlayer = false, isOwned = false;
        int ownerConnection = -1;
    };

private:
    friend struct NetState;
    Fields net_;
    std::vector<NetworkBehaviour*> behaviours_;
    bool behavioursKnown_ = false;
};

}  // namespace engine::net
