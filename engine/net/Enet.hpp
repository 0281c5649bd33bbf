#pragma once
// What every ENet user of the engine shares: the library's one-time start and the send of one
// packet (channel 0 reliable and ordered, any other channel unreliable).
#include <cstddef>
#include <cstdint>

typedef struct _ENetPeer ENetPeer;

namespace engine::net {

/// Starts the ENet library once per process; false when it cannot start.
bool EnsureEnet();
/// Queues `size` bytes to `peer` on `channel`; a null peer or a refused packet is dropped.
void EnetSend(ENetPeer* peer, const uint8_t* data, size_t size, int channel);

}  // namespace engine::net
