#pragma once
// The networked part of a traffic car (and of a player's car whose template carries it): the on
// and off state of the car's six light groups goes to every peer when it changes, from the server
// for a traffic car and from the owner for a player's car; the server shows a traffic car's
// placing and taking back by its traffic on every client. On a client that is not the host the
// traffic is not simulated: its traffic cars are kinematic copies that follow the server.
// Fields set in scenes/TrafficCars.cpp (TrafficCarModel).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/traffic/TrafficCar.hpp"
#include "engine/vehicle/CarController.hpp"

class NetworkCar : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(NetworkCar)

    /// The six light groups, one byte on the wire.
    enum class LightState : uint8_t { Front = 0, Reverse = 1, Rear = 2, Stop = 3, LeftBlinkers = 4, RightBlinkers = 5 };
    static constexpr int kLightStates = 6;

    engine::Ref<engine::Rigidbody> rb;
    /// The car's driver on this peer (the kit's car controller); off on remote copies of players' cars.
    engine::Ref<engine::CarController> playerCar;
    /// The traffic package's light component that holds the six groups; taken from the car at start.
    engine::Ref<engine::TrafficCarLights> vehicleLightComponent;
    bool isAI = false;  ///< a traffic car (not a player's)
    bool lastFrontLightSend = false, lastReverseLightSend = false, lastRearLightSend = false, lastStopLightSend = false,
         lastLeftBlinkersLightSend = false, lastRightBlinkersLightSend = false;

    const engine::net::NetClass& NetDescription() const override;
    void Start() override;
    void Update() override;

    /// Owner to server: a light group of the owner's car changed; the server hands it on.
    void CmdSendState(LightState state, bool on);
    /// Server to every client: a light group is on or off.
    void RpcRecieveState(LightState state, bool on);
    /// Server only: the traffic has placed this car here; every client shows it there.
    void ActivateVehicle(engine::Vector3 position, engine::Quaternion rotation, float masterVolume);
    /// Server only: the traffic has taken the car back; every client hides it.
    void DeactivateVehicle();
    void RpcActivateVehicle(engine::Vector3 position, engine::Quaternion rotation, float masterVolume);
    void RpcDeactivateVehicle();

    /// Forgets what was sent, so that every lit group goes out again (a peer has joined).
    void ResendLights();

private:
    bool& LastSent(int group);
    engine::GameObject* Group(LightState state) const;
    /// Compares each group with what was last sent; `send` gets each change.
    template <class F>
    void SendChanges(F send);
};
