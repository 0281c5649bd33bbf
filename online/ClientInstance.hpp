#pragma once
// The player object of each connection in every online scene. The owner's copy asks the server,
// once a scene, for a car of the player's chosen index; the server picks the pose (the lobby's two
// start points, the level's start or opponent pose, or the next free-ride start point), makes the
// car from the online car catalogue, spawns it with the player as its owner and tells the owner
// which car is its own.
//
// The server gives each connection at most one car a scene, and only of an index in the online
// catalogue; an owner whose stored car is not in it asks for car 0.
// Fields set in scenes/NetworkContent.cpp (PlayerTemplate).
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkConnection.hpp"
#include "engine/vehicle/CarController.hpp"
#include "online/AllowedCarOnline.hpp"

class ClientInstance : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(ClientInstance)

    std::shared_ptr<AllowedCarOnline> allowedCarList;  ///< the catalogue the server makes cars from
    /// On the owner's peer: the controller of the owner's own car, once the server has said which.
    engine::Ref<engine::CarController> carController;
    bool registered = false;    ///< the owner asked for its car in this scene
    bool IsVsCarScene = false;  ///< the active scene is the lobby
    bool firstPlayer = false;   ///< server: this player is the match's first player
    bool freeMode = false;      ///< a peer other than the host: the room is free ride

    /// This peer's own player object, or null.
    static ClientInstance* LocalPlayer();
    /// Server: the car the server gave this connection in the current scene (its own copy of
    /// it, which the owner's poses move), or null.
    static engine::CarController* CarOf(const engine::net::NetworkConnection& conn);

    const engine::net::NetClass& NetDescription() const override;
    void Start() override;
    void Update() override;

    void CmdSpawnCar(int32_t id);
    void RpcSetupPlayer(int32_t levelId, bool freeRideMode);
    void TargetSpawnCar(engine::GameObject* car);

    /// The car index the owner asks for: "LastSelectedCar" when the online catalogue holds it, else 0.
    int32_t ChosenCar() const;

private:
    /// Server: the pose of this player's car in the current scene; false when it gets none.
    bool PoseOfCar(engine::Vector3& position, engine::Vector3& euler);
    bool carSpawned_ = false;  // server: this connection has its car in this scene
};
