/*
 * Settles the match in one round trip: Win sends CmdWin, the server checks the claim, and RpcWin
 * runs on the peers, where comparing the winner's id with the local player picks the winning or
 * losing branch. On the server, ended lets one claim through; on each peer, claimed_ remembers
 * that this peer asked. The leave button and the match timer both end in the network manager's
 * disconnect call.
 */
#include "online/GameManager.hpp"

#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "engine/core/Debug.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelManager.hpp"
#include "levels/ParkingTarget.hpp"
#include "online/ClientInstance.hpp"

using namespace engine;
namespace net = engine::net;

const net::NetClass& GameManager::NetDescription() const {
    // The match manager is shared by the players, so CmdWin is open to callers without authority
    // over it and has to work out the claimant from the connection.
    static const net::NetClass cls = net::NetClass::Of<GameManager>("GameManager")
                                         .Command<&GameManager::CmdWin>("CmdWin", net::NoAuthority)
                                         .Rpc<&GameManager::RpcWin>("RpcWin");
    return cls;
}

void GameManager::Awake() { Singleton = this; }

void GameManager::Win(uint32_t netId) {
    claimed_ = true;
    CmdWin(netId);
}

void GameManager::CmdWin(uint32_t netId) {
    if (Command<&GameManager::CmdWin>(netId)) return;
    if (ended) return;
    // Whoever sent the claim wins, never the player it names.
    net::NetworkConnection* sender = commandSender();
    net::NetworkIdentity* player = sender ? sender->identity.get() : nullptr;
    if (!player) return Debug::LogWarning("CmdWin from a connection without a player; dropped");
    // Searched for at the first claim, and again at later ones as long as none has been found.
    if (!spot_) spot_ = FindObjectOfType<ParkingTarget>();
    // A refusal leaves ended false, so the same peer's next claim is judged afresh.
    if (!spot_ || !spot_->Holds(ClientInstance::CarOf(*sender), kClaimTolerance))
        return net::NetworkServer::LogRefusal(
            *sender, "CmdWin from " + sender->Describe() + " refused: its car does not stand in the spot");
    // A wrong id is logged but does not stop the claim: if player 7's connection names 9, player 7
    // is announced.
    if (player->netId() != netId)
        Debug::LogWarning("CmdWin from " + sender->Describe() + " named player " + std::to_string(netId) +
                          "; its own player " + std::to_string(player->netId()) + " is the claimant");
    ended = true;
    RpcWin(player->netId());
}

void GameManager::RpcWin(uint32_t netId) {
    if (ClientRpc<&GameManager::RpcWin>(netId)) return;
    net::NetworkIdentity* local = net::NetworkClient::localPlayer();
    CanvasManager* hud = CanvasManager::instance.get();
    LevelManager* rules = LevelManager::instance.get();
    if (local && local->netId() == netId) {
        // Started ahead of SuccessPark, so the coins and experience are taken from the profile
        // before that call. The timer loses its fraction: 42.9 is passed as 42.
        if (hud)
            StartCoroutine(hud->FinishLevelCo(PlayerProfile::PlayerCoins, PlayerProfile::Exp,
                                              rules ? static_cast<int>(rules->timer) : 0));
        PlayerProfile::SuccessPark();
        if (rules) rules->finished = true;
        if (MusicController* music = MusicController::Instance.get()) music->WinSound();
        return;
    }
    // A claim of this peer that came too late ended the level here too; the lost panel is still due.
    if (claimed_ && rules) rules->finished = false;
    if (hud) hud->OpenLostPanel("FAILED");
    PlayerProfile::FailedPark();
    // Server and client both active means the host, so only the losing host starts the wait for an
    // opponent.
    if (hud && net::NetworkServer::active() && net::NetworkClient::active())
        hud->StartCoroutine(hud->StartWaitForOpponent());
}

void GameManager::DisconectPlayer() {
    if (net::NetworkManager* manager = net::NetworkManager::singleton.get()) manager->DisconectPlayers();
}

void NetworkTimerStart::OnGameOver() {
    if (net::NetworkManager* manager = net::NetworkManager::singleton.get()) manager->DisconectPlayers();
}
