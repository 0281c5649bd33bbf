#include "online/GameManager.hpp"

void GameManager::Awake() { Singleton = this; }

// Without the relay the claim cannot leave this peer yet; it is kept for the transport to send.
void GameManager::Win(uint32_t netId) { sentClaims.push_back(netId); }
