#pragma once
// The match of an online driving scene: the server turns the first win claim it gets into one
// announcement to every peer; the winner then sees the result sequence and the other player the
// lost panel "FAILED". Also the buttons that leave the match.
//
// The winner is the player object of the connection that sent the claim, whatever id the claim
// names, and a match has one winner. The server takes a claim only while its own copy of the
// sender's car stands in the level's spot (give or take the poses still on their way); the
// claimant's spot repeats the claim every physics step while it is parked, so a claim that came
// before its car's last pose is taken a moment later.
// Fields set in scenes/MapScenes.cpp (BuildMatch).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/net/NetworkBehaviour.hpp"

class Test;
class ClientInstance;
class ParkingTarget;

class GameManager : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(GameManager)

    /// The match manager of the current scene, set when it is created.
    inline static engine::Ref<GameManager> Singleton;

    engine::Ref<Test> localPlayer;            ///< the local player's car, set by that car
    engine::Ref<ClientInstance> firstPlayer;  ///< server: the first player to ask for a car here
    bool ended = false;                       ///< server: a winner has been announced
    /// Metres the sender's car may stand outside the spot on the server's copy: the last poses of
    /// a car rolling to a stop that are still on their way (or lost, until the next one).
    static constexpr float kClaimTolerance = 1.f;

    const engine::net::NetClass& NetDescription() const override;
    void Awake() override;

    /// Claims the win for the player object with this network id.
    void Win(uint32_t netId);
    void CmdWin(uint32_t netId);
    void RpcWin(uint32_t netId);
    /// The leave button: stops the host, or the client.
    void DisconectPlayer();

private:
    bool claimed_ = false;             // this peer claimed the win
    engine::Ref<ParkingTarget> spot_;  // server: the level's spot, found at the first claim
};

/// The match's network timer: when it runs out, the peer leaves as DisconectPlayer does.
class NetworkTimerStart : public engine::Behaviour {
public:
    ENGINE_COMPONENT(NetworkTimerStart)
    void OnGameOver();
};
