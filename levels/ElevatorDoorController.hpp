#pragma once
// A lift door that Backspace opens and closes through its animator's "Open" and "Close"; the door
// animations call DoorOpened and DoorClosed by name when they end.
// Fields set in scenes/MapProps.cpp (BuildCarParkEntrance).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"

class ElevatorDoorController : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(ElevatorDoorController)

    bool closed = true;  ///< the lift door is closed

    /// End of the opening animation.
    void DoorOpened();
    /// End of the closing animation.
    void DoorClosed();

    void Update() override;
    const engine::MethodTable* GetMethodTable() const override;
    std::string InspectState() const override { return closed ? "lift door closed" : "lift door open"; }

private:
    void Settle(bool isClosed);
};
