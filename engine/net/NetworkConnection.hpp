#pragma once
// A peer connected to this server: 0 is the host's own client, transports number the others from 1.
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/net/RateLimit.hpp"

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
    /// What this server refused of the peer (see NetworkServer::Refuse): the refusals a player
    /// may run into (a call to an object just gone, a pose a little early) and the log lines
    /// they may take; the lines left out are counted until the log has room again.
    RateLimit refusalAllowance{20.f, 200.f};
    RateLimit refusalLog{4.f, 16.f};
    int refusalsLeftOut = 0;
    bool refusedTooMany = false;
    bool isLocal() const { return connectionId == 0; }
    /// "connection N", for logs.
    std::string Describe() const { return "connection " + std::to_string(connectionId); }
};

}  // namespace engine::net
