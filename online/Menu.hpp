#pragma once
// A small name screen: a new player gets "Player" and a number, and whatever is typed (not blank)
// becomes the stored name on the next frame.
// Fields set in scenes/GarageScene.cpp (BuildOnline).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

class Menu : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Menu)

    engine::Ref<engine::InputField> playerNameField;
    std::string playerName;  ///< the name last stored
    engine::Ref<engine::GameObject> menuObj, serverBrowserObj;

    void Start() override;
    void Update() override;
};
