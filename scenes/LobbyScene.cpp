/*
 * Sets up the scene in which two players get ready: a forecourt with light, camera and two network
 * start points, and a canvas driven by a PreScene component. PlayerPanel makes the same widgets
 * for either player and returns them in a Panel, from which BuildLobby fills PreScene's fields.
 * PreScene has to exist before the panels, because their buttons are bound to it.
 */
#include "scenes/LobbyScene.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/TextCase.hpp"
#include "engine/net/NetworkStartPosition.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Sprite.hpp"
#include "online/CountryCodeManager.hpp"
#include "online/PreScene.hpp"
#include "scenes/SceneBuild.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

struct Panel {
    Text* name;
    Text* rank;
    Text* ready;
    Image* flag;
    Button* button;
};

// One player's panel: name, rank, flag, ready state and the ready button.
Panel PlayerPanel(Transform* canvas, const std::string& name, PreScene& lobby, bool flagShown) {
    Transform* p = ui::Group(canvas, name)->transform();
    Panel out;
    out.name = ui::Label(p, "Name", "WAITING FOR PLAYER");
    out.rank = ui::Label(p, "Rank", "");
    out.ready = ui::Label(p, "Ready", "");
    GameObject* frame = ui::Group(p, "FlagFrame", flagShown);
    out.flag = ui::Picture(frame->transform(), "Flag", "");
    // The picture is switched off as well as its frame, so both have to be activated before the
    // second player's flag can show.
    if (!flagShown) out.flag->gameObject()->SetActive(false);
    // Both panels bind the same handler, so the call itself does not tell which panel's button was
    // pressed.
    out.button = ui::PushButton(p, "ReadyButton", "READY", ui::Calls(lobby, &PreScene::OnClickReadyButton));
    return out;
}

// Every flag picture the content has, named by its country code.
std::vector<std::shared_ptr<const Sprite>> Flags() {
    std::vector<std::shared_ptr<const Sprite>> flags;
    for (const CodeData& entry : CountryCodeManager::CountryList().data) {
        const std::string code = ToLowerAscii(entry.country_code);
        // The path has the folder, but the sprite is named by the bare code: "FR" is looked for as
        // "Flags/fr" and stored as "fr". Countries without a picture are skipped, so positions
        // here need not match those in CountryList and a flag has to be found by name.
        if (LoadSprite("Flags/" + code)) flags.push_back(std::make_shared<const Sprite>(Sprite{code}));
    }
    return flags;
}

void BuildForecourt() {
    GameObject* world = GameObject::Create("World");
    // Centre -0.5 and height 1 put the surface at y 0; the start points lie 0.6 above it.
    AddBox(world->transform(), "Ground", {0.f, -0.5f, 0.f}, {60.f, 1.f, 60.f},
           MakeMaterial("Lobby Ground", {0.3f, 0.3f, 0.33f}));
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<Light>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPositionAndRotation({0.f, 3.f, -10.f}, Quaternion::Euler({12.f, 0.f, 0.f}));
    camera->AddComponent<Camera>();
    // The host's car takes the first point, the guest's the second.
    for (int i = 0; i < 2; ++i) {
        GameObject* start =
            AddNode(world->transform(), "StartPoint " + std::to_string(i + 1), {i == 0 ? -3.f : 3.f, 0.6f, 0.f});
        start->AddComponent<net::NetworkStartPosition>();
    }
}

}  // namespace

void BuildLobby(Scene&) {
    BuildForecourt();
    GameObject* canvas = ui::Canvas("VsCanvas");
    auto* lobby = canvas->AddComponent<PreScene>();
    Transform* c = canvas->transform();
    lobby->MapName = ui::Label(c, "MapName", "");
    const Panel first = PlayerPanel(c, "FirstPlayer", *lobby, true);
    const Panel second = PlayerPanel(c, "SecondPlayer", *lobby, false);
    lobby->playerNameText = first.name;
    lobby->FirstPlayerLevel = first.rank;
    lobby->playerReadyText = first.ready;
    lobby->playerCountryImage = first.flag;
    lobby->FirstPlayerButton = first.button;
    lobby->secondPlayerNameText = second.name;
    lobby->SecondPlayerLevel = second.rank;
    lobby->seondPlayerReadyText = second.ready;
    lobby->secondPlayerCountryImage = second.flag;
    lobby->SecondPlayerButton = second.button;
    lobby->flags = Flags();
    ui::PushButton(c, "Garage", "GARAGE", ui::Calls(*lobby, &PreScene::GoGarage));
}

}  // namespace scenes
