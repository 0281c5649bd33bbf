/*
 * Keeps a car's light groups, and the coming and going of traffic cars, the same on all peers.
 * Start decides which copies are moved by messages instead of local physics. Update then compares
 * the light groups with the last values sent: the server announces changes of AI cars directly,
 * while an owner goes through CmdSendState, which relays to RpcRecieveState. The LightState number
 * is the key shared by the messages, Group and LastSent, so their orders have to agree.
 */
#include "online/NetworkCar.hpp"

#include <cmath>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/NetworkTransform.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/vehicle/VehicleCamera.hpp"

namespace {

// A state that arrives in a message can hold a number that names no group, so both receiving
// methods test it here before using it.
bool Known(NetworkCar::LightState s) { return static_cast<int>(s) < NetworkCar::kLightStates; }

// The host runs the traffic itself: what its server announces has already happened here.
bool OnHost() { return engine::net::NetworkServer::active(); }
// False on a host, where client and server are both active.
bool OnPureClient() { return engine::net::NetworkClient::active() && !engine::net::NetworkServer::active(); }

}  // namespace

const engine::net::NetClass& NetworkCar::NetDescription() const {
    static const engine::net::NetClass cls = engine::net::NetClass::Of<NetworkCar>("NetworkCar")
                                                 .Command<&NetworkCar::CmdSendState>("CmdSendState")
                                                 .Rpc<&NetworkCar::RpcRecieveState>("RpcRecieveState")
                                                 .Rpc<&NetworkCar::RpcActivateVehicle>("RpcActivateVehicle")
                                                 .Rpc<&NetworkCar::RpcDeactivateVehicle>("RpcDeactivateVehicle");
    return cls;
}

bool& NetworkCar::LastSent(int group) {
    // The order has to follow the LightState numbers, because SendChanges uses one index for this
    // table and for Group; index 3, for example, is the stop light. A reference is returned so
    // that callers can write the flag as well.
    bool* last[kLightStates] = {&lastFrontLightSend, &lastReverseLightSend,      &lastRearLightSend,
                                &lastStopLightSend,  &lastLeftBlinkersLightSend, &lastRightBlinkersLightSend};
    return *last[group];
}

engine::GameObject* NetworkCar::Group(LightState state) const {
    // Null when the car has no lights component or the component has no such group; callers skip
    // the group then.
    const engine::TrafficCarLights* lights = vehicleLightComponent.get();
    return lights ? lights->Group(static_cast<int>(state)) : nullptr;
}

void NetworkCar::Start() {
    vehicleLightComponent = GetComponent<engine::TrafficCarLights>();
    if (hasAuthority()) {
        engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
        auto* follow = camera ? camera->GetComponent<engine::VehicleCamera>() : nullptr;
        if (follow) follow->SetTarget(GetComponent<engine::CarController>());
    } else if (!isAI) {
        // Another player's car: with a kinematic body and its controller switched off, local
        // simulation does not compete with the poses that arrive.
        if (rb) {
            rb->SetKinematic(true);
            rb->SetUseGravity(false);
        }
        if (playerCar) playerCar->SetEnabled(false);
    }
    // On a pure client the traffic is run by the server, so the body only follows. The lights
    // component is switched off as well, leaving the groups to RpcRecieveState.
    if (isAI && OnPureClient()) {
        if (rb) {
            rb->SetKinematic(true);
            rb->SetUseGravity(false);
        }
        if (vehicleLightComponent) vehicleLightComponent->SetEnabled(false);
    }
}

template <class F>
void NetworkCar::SendChanges(F send) {
    // Each group is sent only when its state differs from the last one sent. A stop light that
    // comes on and stays on for 200 frames costs one message, and one more when it goes out. A
    // missing group is skipped and its flag left alone.
    for (int i = 0; i < kLightStates; ++i) {
        const engine::GameObject* group = Group(static_cast<LightState>(i));
        if (!group) continue;
        const bool on = group->activeSelf();
        bool& last = LastSent(i);
        if (on == last) continue;
        send(static_cast<LightState>(i), on);
        last = on;
    }
}

void NetworkCar::Update() {
    // Should both conditions hold, this pass has already updated the last-sent flags, so the
    // owner's pass below finds nothing left to send.
    if (isServer() && isAI) SendChanges([this](LightState s, bool on) { RpcRecieveState(s, on); });
    if (hasAuthority()) SendChanges([this](LightState s, bool on) { CmdSendState(s, on); });
}

void NetworkCar::ResendLights() {
    // Marking every group as last sent off makes the next Update send the groups that are on.
    // Groups that are off count as unchanged and are not repeated.
    for (int i = 0; i < kLightStates; ++i) LastSent(i) = false;
}

void NetworkCar::CmdSendState(LightState state, bool on) {
    if (Command<&NetworkCar::CmdSendState>(state, on)) return;
    if (!Known(state)) return;  // nothing to hand on
    RpcRecieveState(state, on);
}

void NetworkCar::RpcRecieveState(LightState state, bool on) {
    if (ClientRpc<&NetworkCar::RpcRecieveState>(state, on)) return;
    if (!Known(state)) {
        engine::Debug::LogWarning("RpcRecieveState: no light group " + std::to_string(static_cast<int>(state)) +
                                  " on " + gameObject()->name);
        return;
    }
    // The owner's own lights are the ones that were sent.
    if (!isAI && hasAuthority()) return;
    // SetActive is called only on a real change, so a repeated message has no effect.
    if (engine::GameObject* group = Group(state); group && group->activeSelf() != on) group->SetActive(on);
}

void NetworkCar::ActivateVehicle(engine::Vector3 position, engine::Quaternion rotation, float masterVolume) {
    // A car not spawned yet arrives with its pose in its spawn.
    if (!isServer()) return;
    RpcActivateVehicle(position, rotation, masterVolume);
}

void NetworkCar::DeactivateVehicle() {
    if (!isServer()) return;
    RpcDeactivateVehicle();
}

void NetworkCar::RpcActivateVehicle(engine::Vector3 position, engine::Quaternion rotation, float masterVolume) {
    if (ClientRpc<&NetworkCar::RpcActivateVehicle>(position, rotation, masterVolume)) return;
    // The rule of the pose updates that follow: a scaled rotation would stretch the copy.
    const auto* follow = GetComponent<engine::net::NetworkTransform>();
    // Uses the car's own coordinate limit when it has a NetworkTransform, and the general one
    // otherwise.
    const float bound = follow ? follow->maxCoordinate : engine::net::kMaxPoseCoordinate;
    // A volume that is infinite or not a number drops the whole message, just as a bad pose does,
    // and the car stays as it was.
    if (!engine::net::PlausiblePose(position, rotation, bound) || !std::isfinite(masterVolume)) {
        engine::Debug::LogWarning("RpcActivateVehicle: a pose that is not one for " + gameObject()->name);
        return;
    }
    if (OnHost()) return;
    engine::TrafficStarter::ActivateVehicle(gameObject(), position, rotation, masterVolume);
}

void NetworkCar::RpcDeactivateVehicle() {
    if (ClientRpc<&NetworkCar::RpcDeactivateVehicle>()) return;
    // On a host the method ends here, so only pure clients put the car away in answer to the
    // message.
    if (OnHost()) return;
    engine::TrafficStarter::DeactivateVehicle(gameObject());
}
