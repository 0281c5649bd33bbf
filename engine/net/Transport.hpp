#pragma once
// What the networking library needs of a transport: a client link to one server and a server that
// accepts numbered connections. The network manager owns the events (it sets the callbacks) and
// calls Poll once a frame; a transport calls back only from inside Poll or a call of the manager.
//
// Channel 0 is reliable and ordered (every remote call and synchronised state); channel 1 is
// unreliable and may drop or reorder (transform snapshots).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace engine::net {

inline constexpr int kReliable = 0;
inline constexpr int kUnreliable = 1;

class Transport : public Behaviour {
public:
    /// Links to other processes open right now; while any is, the runner paces frames to the
    /// wall clock, since the far side lives on it.
    static inline int openLinks = 0;

    // ---- client side: one link to a server
    /// Starts connecting to `address` (for the relay: a room id); OnClientConnected or
    /// OnClientDisconnected follows. False when it cannot even start.
    virtual bool ClientConnect(const std::string& address) = 0;
    virtual bool ClientConnected() const = 0;
    virtual void ClientSend(const uint8_t* data, size_t size, int channel) = 0;
    /// Closes the link; OnClientDisconnected is not called for a disconnect the manager asked for.
    virtual void ClientDisconnect() = 0;

    // ---- server side: connections numbered from 1 (0 is the host's own client, never a transport's)
    virtual bool ServerStart() = 0;
    virtual bool ServerActive() const = 0;
    virtual void ServerSend(int connectionId, const uint8_t* data, size_t size, int channel) = 0;
    virtual void ServerDisconnect(int connectionId) = 0;
    virtual void ServerStop() = 0;

    /// Delivers what arrived since the last poll through the callbacks below.
    virtual void Poll() = 0;
    /// Sends what the transport holds back to send together (the library calls it once a frame,
    /// after the frame's state changes); a transport that sends at once does nothing.
    virtual void Flush() {}

    std::function<void()> OnClientConnected;
    std::function<void()> OnClientDisconnected;
    std::function<void(const uint8_t* data, size_t size, int channel)> OnClientDataReceived;
    std::function<void(int connectionId)> OnServerConnected;
    std::function<void(int connectionId)> OnServerDisconnected;
    std::function<void(int connectionId, const uint8_t* data, size_t size, int channel)> OnServerDataReceived;
};

}  // namespace engine::net
