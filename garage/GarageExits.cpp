/*
 * Leads out of the garage into test drives and online rooms, and opens a few menu panels. Choices
 * are kept as PrefKeys entries, and a test drive writes them before the fade that ends in a scene
 * load. The online start step hands the garage's widgets to the network manager and its
 * downloader, and the mode buttons then go through that manager.
 */
#include <string>

#include "core/AdsManager.hpp"
#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TextCase.hpp"
#include "engine/ui/CanvasFade.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

namespace {

void Click() {
    if (MusicController* music = MusicController::Instance.get()) music->ClickSound();
}

}  // namespace

void GarageUI::CallTestCarNow() {
    AdsManager* ads = AdsManager::instance.get();
    if (ads && PlayerProfile::ShowAds) {
        // The callback may run after the garage is gone, so it holds a Ref and tests it before
        // use.
        Ref<GarageUI> self(this);
        // The drive starts only once the ad has paid its reward.
        ads->ShowRewardedAd([self] {
            if (self) self->TestCarNow();
        });
        return;
    }
    TestCarNow();
}

void GarageUI::TestCarNow() {
    Click();
    PrefKeys::IsOffline.Set();
    PrefKeys::IsTestCar.Set(currentID);
    PrefKeys::NextScene.Set("BigCity");
    // The scene number -1 makes FadeOut load by name; the BigCity entry above is already stored
    // when ScreenLoader opens.
    StartCoroutine(FadeOut(-1, "ScreenLoader"));
    if (MusicController* music = MusicController::Instance.get()) music->Final();
}

Routine GarageUI::FadeIn() { return FadeCanvasGroup(Transition, 1.f, 0.f); }

// SceneName is taken by value because the coroutine outlives the call and reads it after the fade;
// a reference to a temporary would dangle. A number of 0 or more wins over the name.
Routine GarageUI::FadeOut(int scene, std::string SceneName) {
    co_await FadeCanvasGroup(Transition, 0.f, 1.f);
    if (scene < 0) SceneManager::LoadScene(SceneName);
    else SceneManager::LoadScene(scene);
}

// The start steps that belong to online play: the room widgets go to the network manager and
// each visit begins in the parking-duel mode.
void GarageUI::HandOverOnlineWidgets() {
    VornickNetworkManager* network = vornickNetworkManager.get();
    if (!network) return;
    if (network->IsClientActive()) network->DisconectPlayers();
    textDownloader = network->GetComponent<TextDownloader>();
    network->content = RoomContent;
    network->passwordWindow = PassWindow;
    network->IsGarage = true;
    if (Button* create = CreateRoom.get()) {
        // Old listeners go first, so that one click creates one room however often this step runs.
        create->onClick.RemoveAllListeners();
        Ref<VornickNetworkManager> manager(network);
        create->onClick.AddListener([manager] {
            if (manager) manager->CreateRoom();
        });
    }
    network->SetParkingMode();
    TextDownloader* downloader = textDownloader.get();
    if (!downloader) return;
    // The downloader gets its list widgets before the download is started.
    downloader->content = ServerContent;
    downloader->RoomList = Rooms;
    downloader->ServerList = Server;
    downloader->DownloadServerInfo();
    if (RetrievingServers) RetrievingServers->SetActive(true);
}

void GarageUI::SetparkingMode() {
    if (VornickNetworkManager* network = vornickNetworkManager.get()) network->SetParkingMode();
}

void GarageUI::SetFreeRideMode() {
    if (VornickNetworkManager* network = vornickNetworkManager.get()) network->SetFreeRide();
}

void GarageUI::OpenRoomByMode() {
    if (PrefKeys::FreeRideMode.Get() == 1) {
        if (OpenRoomCreator) OpenRoomCreator->SetActive(true);
        PrefKeys::map.Set("BigCity");
        PrefKeys::MapId.Set(0);
        // Free ride always takes place in the city.
        if (VornickNetworkManager* network = vornickNetworkManager.get()) network->onlineScene = "BigCity";
        return;
    }
    if (OnlineMapChoose) OnlineMapChoose->SetActive(true);
}

void GarageUI::SetInputRoomName() {
    Click();
    if (RoomNameInput) RoomNameInput->SetText(ToUpper(PrefKeys::PlayerName.Get()));
}

// IsOffline is set without a value and tested by its presence, so going online deletes it;
// TrafficCars is deleted with it.
void GarageUI::SetUpMode(bool isOffline) {
    if (isOffline) {
        PrefKeys::IsOffline.Set();
        return;
    }
    if (PrefKeys::TrafficCars.Has()) PrefKeys::TrafficCars.Delete();
    if (PrefKeys::IsOffline.Has()) PrefKeys::IsOffline.Delete();
}

void GarageUI::OpenMenu() {
    if (MenuGo) MenuGo->SetActive(true);
    // Stops Update from copying the plate input onto the car each frame.
    PlateEdit = false;
}

void GarageUI::ShowRewards() {
    Click();
    if (RewardsPanel) RewardsPanel->SetActive(true);
}

void GarageUI::OpenUi() {
    if (MusicController* music = MusicController::Instance.get()) music->OpenUi();
}
