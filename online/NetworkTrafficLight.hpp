#pragma once
// A traffic light of an online scene: the host's traffic switches its three lamps, and every lamp
// change goes from the host to all clients; a client that joins late gets the three lamps as they
// are in the light's first state, and then each change.
// Fields set in scenes/CityTraffic.cpp (AddLight).
#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkBehaviour.hpp"

class NetworkTrafficLight : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(NetworkTrafficLight)

    enum class TrafficLightState : uint8_t { Green = 0, Red = 1, Yellow = 2 };

    /// The three lamps; a lamp is lit while its object is active.
    engine::Ref<engine::GameObject> greenLight, redLight, yellowLight;
    /// The lamp states the host last sent.
    bool lastGreenLightSend = false, lastRedLightSend = false, lastYellowLightSend = false;

    const engine::net::NetClass& NetDescription() const override;
    /// Host only: sends each lamp that changed, green, then red, then yellow.
    void Update() override;
    /// Server to every client: the lamp of `state` is lit or out.
    void RpcReceiveState(TrafficLightState state, bool on);

    /// The first state: green, red and yellow lit (then the base's own state, which is none).
    void OnSerialize(engine::net::NetWriter& w, bool initialState) override;
    void OnDeserialize(engine::net::NetReader& r, bool initialState) override;

private:
    engine::GameObject* Lamp(TrafficLightState state) const;
};
