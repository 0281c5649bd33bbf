/*
 * Runs the waiting room before an online game. Every Update takes the players from Test::ByNetId,
 * fills the two panels from the first two entries and lets the host start once both are ready. A
 * panel is refreshed each frame until its player is ready and is then left alone; the second one
 * opens again when another player takes that place. The map travels through PrefKeys::map, which
 * SecondPanel writes and Internal_StartGame reads.
 */
#include "online/PreScene.hpp"

#include "core/AdsManager.hpp"
#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/TextCase.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"
#include "levels/LevelScript.hpp"
#include "levels/MapScript.hpp"
#include "online/PlayerText.hpp"
#include "online/Test.hpp"
#include "online/VornickNetworkManager.hpp"

using namespace engine;
namespace net = engine::net;

namespace {

// The map of the host's number, or null for one the catalogue does not hold.
const MapClass* HostMap(int mapId) {
    const LevelScript* catalogue = LevelScript::Instance();
    const MapScript* maps = catalogue ? catalogue->Maps() : nullptr;
    // The number comes from a player's object, so both ends are tested before it is used as an
    // index: with 5 maps, 0 to 4 pass. The pointer returned leads into the catalogue's own list.
    if (!maps || mapId < 0 || static_cast<size_t>(mapId) >= maps->maps.size()) return nullptr;
    return &maps->maps[static_cast<size_t>(mapId)];
}

bool KnownLevel(int levelId) {
    const LevelScript* catalogue = LevelScript::Instance();
    return catalogue && levelId >= 0 && static_cast<size_t>(levelId) < catalogue->levels.size();
}

// Also disables the button, so a ready player's button takes no more presses.
void Tint(Button* button, Color color) {
    if (!button) return;
    if (auto* image = button->GetComponent<Image>()) image->color = color;
    button->interactable = false;
}

void Lock(const Ref<Button>& button) {
    if (button) button->interactable = false;
}

}  // namespace

void PreScene::Start() {
    PrefKeys::IsOffline.Delete();
    if (MapName) MapName->text = ToUpper(PrefKeys::map.Get());
    if (auto* network = FindObjectOfType<VornickNetworkManager>()) network->IsGarage = false;
    if (AdsManager* ads = AdsManager::instance.get(); ads && PlayerProfile::ShowAds) ads->ShowBannerBottom();
    // Kept so that Update can undo the ready tint when a new second player arrives.
    if (const Image* image = SecondPlayerButton ? SecondPlayerButton->GetComponent<Image>() : nullptr)
        secondButtonColor_ = image->color;
}

std::shared_ptr<const Sprite> PreScene::GetFlagSprite(const std::string& name) const {
    for (const auto& flag : flags)
        if (flag && flag->name == name) return flag;
    return nullptr;
}

void PreScene::ShowFlag(Image* image, const Test& player) const {
    if (!image) return;
    // A country without a flag clears the sprite, so the flag of an earlier player does not stay
    // on show.
    auto flag = GetFlagSprite(player.countryName);
    image->sprite = flag ? "Flags/" + flag->name : std::string();
}

void PreScene::Update() {
    const std::vector<Test*> players = Test::ByNetId();
    // A ready second player left and another took the place: the panel shows the newcomer.
    if (isSecondPlayerUISet && players.size() > 1 && players[1] && players[1]->netId() != secondShown_) {
        // With this cleared, SecondPanel runs again further down in the same frame.
        isSecondPlayerUISet = false;
        if (Button* button = SecondPlayerButton.get()) {
            if (auto* image = button->GetComponent<Image>()) image->color = secondButtonColor_;
            // Tint disabled the button for the player who left; it comes back only on the peer
            // that owns the newcomer.
            button->interactable = players[1]->hasAuthority();
        }
    }
    if (!isFirstPlayerUISet) FirstPanel(players);
    if (!isSecondPlayerUISet) SecondPanel(players);
    StartCheck();
}

void PreScene::FirstPanel(const std::vector<Test*>& players) {
    // Without a name the panel is left as it is and tried again in the next frame.
    if (players.empty() || !players[0] || players[0]->playerName.empty()) return;
    const Test& first = *players[0];
    ShowFlag(playerCountryImage.get(), first);
    // Named also when already ready at first sight (a guest joining a host who pressed READY).
    if (playerNameText) playerNameText->text = online::CleanText(first.playerName);
    if (FirstPlayerLevel) FirstPlayerLevel->text = "RANK " + std::to_string(first.playerLevel);
    if (first.isReady) {
        Tint(FirstPlayerButton.get(), ReadyColor);
        if (playerReadyText) playerReadyText->text = "READY";
        // Ends the refresh of this panel. Flag, name and rank were written above, so it is
        // complete when it freezes.
        isFirstPlayerUISet = true;
        return;
    }
    if (playerReadyText) playerReadyText->text = "NOT READY";
    if (const MapClass* map = HostMap(first.MapIDSync); map && MapName) MapName->text = map->MapTitle;
    // On the first player's own peer, the other player's button must not be pressed.
    if (first.hasAuthority()) Lock(SecondPlayerButton);
}

void PreScene::SecondPanel(const std::vector<Test*>& players) {
    if (players.size() < 2 || !players[1] || players[1]->playerName.empty()) return;
    const Test& first = *players[0];
    const Test& second = *players[1];
    // Noted on each pass, since a replacement sits at the same index and only its id tells it
    // apart.
    secondShown_ = second.netId();
    if (!levelSetted) {
        Debug::Log("LEVEL SETTED FALSE Level to Sync ------>>> " + std::to_string(first.LevelIDSync));
        if (KnownLevel(first.LevelIDSync)) PrefKeys::currentLevel.Set(first.LevelIDSync);
        else Debug::LogError("The host's level " + std::to_string(first.LevelIDSync) + " is not in the catalogue");
        // Set even when the level was refused, so the level is handled, and an error logged, just
        // once.
        levelSetted = true;
        Debug::Log("players[0].levelSync " + std::to_string(first.LevelIDSync));
    }
    if (const MapClass* map = HostMap(first.MapIDSync)) {
        if (MapName) MapName->text = map->MapTitle;
        // Internal_StartGame loads the scene stored here, which is why Update runs the panels
        // before StartCheck.
        PrefKeys::map.Set(map->SceneName);
    } else if (!mapRefused_) {
        Debug::LogError("The host's map " + std::to_string(first.MapIDSync) + " is not in the catalogue");
        // This branch can be reached every frame while the second player is not ready; the flag
        // keeps the error to one line.
        mapRefused_ = true;
    }
    if (Image* flag = secondPlayerCountryImage.get()) {
        ShowFlag(flag, second);
        flag->gameObject()->SetActive(true);
        if (Transform* frame = flag->transform()->parent()) frame->gameObject()->SetActive(true);
    }
    if (secondPlayerNameText) secondPlayerNameText->text = online::CleanText(second.playerName);
    if (SecondPlayerLevel) SecondPlayerLevel->text = "RANK " + std::to_string(second.playerLevel);
    if (second.isReady) {
        Tint(SecondPlayerButton.get(), ReadyColor);
        if (seondPlayerReadyText) seondPlayerReadyText->text = "READY";
        isSecondPlayerUISet = true;
        return;
    }
    if (seondPlayerReadyText) seondPlayerReadyText->text = "NOT READY";
    if (second.hasAuthority()) Lock(FirstPlayerButton);
}

void PreScene::StartCheck() {
    // Server and client must both be active, so only a host gets past this. isStarted stops a
    // second coroutine from starting during the wait.
    if (isStarted || !net::NetworkServer::active() || !net::NetworkClient::active()) return;
    // The order of this list does not matter, as the same is asked of both entries.
    const std::vector<Test*> players = FindObjectsOfType<Test>();
    if (players.size() < 2 || !players[0] || !players[1] || !players[0]->isReady || !players[1]->isReady) return;
    isStarted = true;
    StartCoroutine(Internal_StartGame());
    Debug::Log("CHANGE MAP TO " + PrefKeys::map.Get());
}

Routine PreScene::Internal_StartGame() {
    co_await WaitForSeconds{2.f};
    // The key is read after the wait, so a map stored during those two seconds is the one loaded.
    if (net::NetworkManager* manager = net::NetworkManager::singleton.get())
        manager->ServerChangeScene(PrefKeys::map.Get());
}

void PreScene::OnClickReadyButton() {
    const std::vector<Test*> players = Test::ByNetId();
    Test* own = nullptr;
    // Only the two places shown are searched; a peer that owns neither sends nothing and hears no
    // click.
    if (!players.empty() && players[0] && players[0]->hasAuthority()) own = players[0];
    else if (players.size() > 1 && players[1] && players[1]->hasAuthority()) own = players[1];
    if (!own) return;
    // The panel is not touched here: Update shows READY when it finds isReady set on the player.
    own->CmdReady();
    if (MusicController* music = MusicController::Instance.get()) music->ClickSound();
}

void PreScene::GoGarage() {
    if (net::NetworkManager* manager = net::NetworkManager::singleton.get()) manager->DisconectPlayers();
}
