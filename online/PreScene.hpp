#pragma once
// The lobby of a parking duel ("VsCarsScene"): both players' panels (name, "RANK n", flag,
// "READY"/"NOT READY"), the map's title, a ready button per panel of which each player can press
// only their own, and the way back to the garage. The first player (the lowest network id, in
// practice the host) gives the match its level and map, which the other peer copies into its own
// preferences; the host changes every peer's scene to the map 2 s after both are ready.
//
// A level or map number from the host that the catalogue does not hold is not copied. A player
// ready at the lobby's first look is still named, and a guest who takes the place of a ready one
// that left is shown.
// Fields set in scenes/LobbyScene.cpp (BuildLobby).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Widgets.hpp"

class Test;

class PreScene : public engine::Behaviour {
public:
    ENGINE_COMPONENT(PreScene)

    engine::Ref<engine::Text> playerNameText, playerReadyText, FirstPlayerLevel;
    engine::Ref<engine::Image> playerCountryImage;
    engine::Ref<engine::Text> secondPlayerNameText, seondPlayerReadyText, SecondPlayerLevel;
    engine::Ref<engine::Image> secondPlayerCountryImage;
    engine::Ref<engine::Button> FirstPlayerButton, SecondPlayerButton;
    engine::Color ReadyColor{0.2f, 0.8f, 0.3f, 1.f};
    engine::Ref<engine::Text> MapName;
    /// Flag pictures, each named by its lower-case country code (the picture "Flags/" + code).
    std::vector<std::shared_ptr<const engine::Sprite>> flags;
    bool isFirstPlayerUISet = false, isSecondPlayerUISet = false;
    bool levelSetted = false;
    bool isStarted = false;

    void Start() override;
    void Update() override;

    /// The first flag named exactly `name`; null when there is none.
    std::shared_ptr<const engine::Sprite> GetFlagSprite(const std::string& name) const;
    void OnClickReadyButton();
    void GoGarage();
    engine::Routine Internal_StartGame();

private:
    void ShowFlag(engine::Image* image, const Test& player) const;
    void FirstPanel(const std::vector<Test*>& players);
    void SecondPanel(const std::vector<Test*>& players);
    void StartCheck();
    bool mapRefused_ = false;                                   // the host's map number was logged as unknown
    uint32_t secondShown_ = 0;                                  // the network id of the player the second panel shows
    engine::Color secondButtonColor_ = engine::Color::white();  // its button's tint before a ready
};
