/*
 * Starts ENet and sends packets over two channels, 0 and 1.
 */
#include "engine/net/Enet.hpp"

#include <enet/enet.h>

namespace engine::net {

bool EnsureEnet() {
    // The result is kept, so a failed start is not retried.
    static const bool ready = enet_initialize() == 0;
    return ready;
}

void EnetSend(ENetPeer* peer, const uint8_t* data, size_t size, int channel) {
    if (!peer) return;
    ENetPacket* p = enet_packet_create(data, size, channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet owns the packet only after a successful send.
    if (p && enet_peer_send(peer, static_cast<uint8_t>(channel == 0 ? 0 : 1), p) < 0) enet_packet_destroy(p);
}

}  // namespace engine::net
