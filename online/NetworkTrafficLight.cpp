/*
 * Mirrors the three lamps of a traffic light from the server to its clients. Update polls the lamp
 * objects on the server and calls RpcReceiveState for each difference from the last sent values;
 * the first state carries all three lamps together, in an order that OnSerialize and OnDeserialize
 * must share.
 */
#include "online/NetworkTrafficLight.hpp"

#include <string>

#include "engine/core/Debug.hpp"

namespace {

using State = NetworkTrafficLight::TrafficLightState;

bool Lit(const engine::Ref<engine::GameObject>& lamp) { return lamp && lamp->activeSelf(); }
// Passes over a missing lamp and leaves one alone that is already right, so applying a state twice
// changes nothing more.
void Switch(engine::GameObject* lamp, bool on) {
    if (lamp && lamp->activeSelf() != on) lamp->SetActive(on);
}

}  // namespace

const engine::net::NetClass& NetworkTrafficLight::NetDescription() const {
    static const engine::net::NetClass cls = engine::net::NetClass::Of<NetworkTrafficLight>("NetworkTrafficLight")
                                                 .Rpc<&NetworkTrafficLight::RpcReceiveState>("RpcReceiveState");
    return cls;
}

engine::GameObject* NetworkTrafficLight::Lamp(State state) const {
    switch (state) {
        case State::Green:
            return greenLight.get();
        case State::Red:
            return redLight.get();
        case State::Yellow:
            return yellowLight.get();
    }
    return nullptr;
}

void NetworkTrafficLight::Update() {
    if (!isServer()) return;
    // lamp and last are references, so writing e.last below updates the component's own field.
    struct Entry {
        State state;
        const engine::Ref<engine::GameObject>& lamp;
        bool& last;
    } lamps[] = {{State::Green, greenLight, lastGreenLightSend},
                 {State::Red, redLight, lastRedLightSend},
                 {State::Yellow, yellowLight, lastYellowLightSend}};
    for (Entry& e : lamps) {
        const bool on = Lit(e.lamp);
        // The last values are false by default, so a lamp lit from the start is sent in the first
        // Update and a dark one is not.
        if (on == e.last) continue;
        RpcReceiveState(e.state, on);
        e.last = on;
    }
}

void NetworkTrafficLight::RpcReceiveState(TrafficLightState state, bool on) {
    if (ClientRpc<&NetworkTrafficLight::RpcReceiveState>(state, on)) return;
    engine::GameObject* lamp = Lamp(state);
    // Only a number above 2 is reported. A known lamp that is not set goes on to Switch, which
    // ignores null.
    if (!lamp && static_cast<int>(state) > static_cast<int>(State::Yellow)) {
        engine::Debug::LogWarning("RpcReceiveState: no lamp " + std::to_string(static_cast<int>(state)) + " on " +
                                  gameObject()->name);
        return;
    }
    Switch(lamp, on);
}

void NetworkTrafficLight::OnSerialize(engine::net::NetWriter& w, bool initialState) {
    if (initialState) {
        w.WriteBool(Lit(greenLight));
        w.WriteBool(Lit(redLight));
        w.WriteBool(Lit(yellowLight));
    }
    NetworkBehaviour::OnSerialize(w, initialState);
}

void NetworkTrafficLight::OnDeserialize(engine::net::NetReader& r, bool initialState) {
    if (initialState) {
        const bool green = r.ReadBool(), red = r.ReadBool(), yellow = r.ReadBool();
        // All three are read before one is applied, so a message cut short changes no lamp.
        if (r.failed()) return;
        Switch(greenLight.get(), green);
        Switch(redLight.get(), red);
        Switch(yellowLight.get(), yellow);
    }
    NetworkBehaviour::OnDeserialize(r, initialState);
}
