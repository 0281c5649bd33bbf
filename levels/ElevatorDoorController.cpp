#include "levels/ElevatorDoorController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Animator.hpp"

// The key is read once per frame: a press shows for one frame only, and a frame may run no physics
// step (the press would be lost) or two (the door would be told twice).
void ElevatorDoorController::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Backspace)) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(closed ? "Open" : "Close", true);
    engine::Debug::Log("Elevator Event");
}

void ElevatorDoorController::Settle(bool isClosed) {
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetBool("Open", false);
        animator->SetBool("Close", false);
    }
    closed = isClosed;
}

void ElevatorDoorController::DoorOpened() { Settle(false); }
void ElevatorDoorController::DoorClosed() { Settle(true); }

const engine::MethodTable* ElevatorDoorController::GetMethodTable() const {
    static const engine::MethodTable table = engine::MakeMethodTable<ElevatorDoorController>(
        {{"DoorOpened", &ElevatorDoorController::DoorOpened}, {"DoorClosed", &ElevatorDoorController::DoorClosed}});
    return &table;
}
