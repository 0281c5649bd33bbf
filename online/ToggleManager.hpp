#pragma once
// The room creator's public and private switch, and sharing the room's name and password.
// Fields set in scenes/GarageScene.cpp (BuildOnline).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

class ToggleManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ToggleManager)

    engine::Ref<engine::Button> Private, Public;
    engine::Color OnColor = engine::Color::white();
    engine::Color OffColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Ref<engine::GameObject> PrivateGo;         ///< the password group
    engine::Ref<engine::GameObject> ShareRoomDetails;  ///< the share and copy group
    engine::Ref<engine::InputField> Room, Pass;

    void Start() override;
    void SetPublic();
    void SetPrivate();
    void ShareRoomDetailsNow();
    void CopyToClipBoard();

    /// The five lines both share actions hand over.
    static std::string ShareText(const std::string& room, const std::string& pass);

private:
    void Tint(const engine::Color& privateColor, const engine::Color& publicColor);
};
