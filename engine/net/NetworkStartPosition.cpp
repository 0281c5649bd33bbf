/*
 * Hands NetworkManager the same transform on Awake and OnDestroy, so that the destroy undoes the
 * registration.
 */
#include "engine/net/NetworkStartPosition.hpp"

#include "engine/net/NetworkManager.hpp"

namespace engine::net {

void NetworkStartPosition::Awake() { NetworkManager::RegisterStartPosition(transform()); }
void NetworkStartPosition::OnDestroy() { NetworkManager::UnRegisterStartPosition(transform()); }

}  // namespace engine::net
