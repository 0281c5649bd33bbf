#pragma once
// A peer connected to this server: 0 is the host's own client, transports number the others from 1.
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Object.hpp"

namespace engine::net {

class NetworkIdentity;

class NetworkConnection {
public:
    explicit NetworkConnection(int id) : connectionId(id) {}
    const int connectionId;
    /// The peer has the server's scene loaded and receives its objects.
    bool isReady = false;
    /// The peer asked to be ready while this server was still loading its scene.
    bool wantsReady = false;
    /// Its player object, when one was made.
    Ref<NetworkIdentity> identity;
    /// Net ids of the objects it owns (its player included); destroyed with the connection.
    std::set<uint32_t> owned;
    bool isLocal() const { return connectionId == 0; }
    /// "connection N", for logs.
    std::string Describe() const { return "connection " + std::to_string(connectionId); }
};

}  // namespace engine::net
