#pragma once
// The room creator's public and private switch, and sharing the room's name and password.
// Fields set in scenes/GarageScene.cpp (BuildOnline).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

class VornickNetworkManager;

class ToggleManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ToggleManager)

    engine::Ref<engine::Button> Private, Public;
    engine::Color OnColor = engine::Color::white();
    engine::Color OffColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Ref<engine::GameObject> PrivateGo;         ///< the password group
    engine::Ref<engine::GameObject> ShareRoomDetails;  ///< the share and copy group
    engine::Ref<engine::InputField> Room, Pass;

    /// Opens on PUBLIC.
    void Start() override;
    /// Shows the public choice and makes the room to be created public.
    void SetPublic();
    /// Shows the password and the share group and makes the room to be created private.
    void SetPrivate();
    void ShareRoomDetailsNow();
    void CopyToClipBoard();

    /// The five lines both share actions hand over.
    static std::string ShareText(const std::string& room, const std::string& pass);

private:
    /// The garage's network manager, or null.
    static VornickNetworkManager* Network();
    void Tint(const engine::Color& privateColor, const engine::Color& publicColor);
};
