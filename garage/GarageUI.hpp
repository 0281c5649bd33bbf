#pragma once
// The garage screen: one car of the offline catalogue on the turntable at a time. The player steps
// through the catalogue, buys and selects cars, looks at the information and statistics panels,
// and leaves for a level, a test drive or an online room. Every purchase of the garage pays
// through CheckCoins; every short notice of the game shows in its banner.
//
// One class, one source per concern:
//   GarageUI.cpp        creation, start, first launch, the car panel, lights, titles
//   GarageCarousel.cpp  browsing, selecting and buying cars
//   GarageInfo.cpp      information strip, specs panel, title hop, statistics and career
//   GarageExits.cpp     test drive, fades, online-room widgets, menu and rewards openers
//   GaragePayment.cpp   coin payment, coin count-ups, notification banner
//   GaragePanels.cpp    the customisation panels, their camera and their purchases
// Fields set in scenes/GarageScene.cpp (BuildGarage).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/OrbitCamera.hpp"
#include "garage/AllowedCar.hpp"
#include "online/AllowedCarOnline.hpp"
#include "online/TextDownloader.hpp"
#include "online/VornickNetworkManager.hpp"

class CarCustomize;
class PlateHandler;

class GarageUI : public engine::Behaviour {
public:
    ENGINE_COMPONENT(GarageUI)

    /// What the buy and select buttons act on.
    enum class BuyMode { wheels = 0, car = 1, spoiler = 2, tint = 3, plate = 4, paint = 5 };

    /// The garage of the current scene; tests false once that garage is gone.
    inline static engine::Ref<GarageUI> instance;

    // Scene widgets, as the scene wires them.
    engine::Ref<engine::GameObject> RewardsPanel;
    engine::Ref<engine::CanvasGroup> Transition;  ///< full-screen fade overlay
    engine::Ref<engine::Text> modelName;
    engine::Ref<engine::Text> priceText;     ///< its parent is the price box
    engine::Ref<engine::GameObject> Locked;  ///< lock overlay; child 1 is the lock icon
    engine::Ref<engine::GameObject> BuyButton, SelectButton, DriveButton;
    engine::Ref<engine::GameObject> CustomBar;
    std::vector<engine::Ref<engine::GameObject>> Canvases;  ///< one panel per panel id
    std::array<engine::Ref<engine::Image>, 4> Specs;        ///< speed, brake, acceleration, handling
    engine::Ref<engine::GameObject> SpecsGo;
    engine::Ref<engine::GameObject> MenuGo;
    engine::Ref<engine::Text> Level;
    engine::Ref<engine::Image> Xpbar;
    engine::Ref<engine::Text> Coins;
    std::vector<std::string> Titles;  ///< title per panel id
    engine::Ref<engine::GameObject> Title;
    engine::Ref<engine::Text> CurrentCar, CurrentWHeel;
    int currentID = 0;     ///< car index of the shown car
    int currentWheel = 0;  ///< wheel id shown by the wheel panel
    int currentSpoiler = 0;
    int totalWheels = 0;
    engine::Ref<engine::InputField> PlateText;  ///< the plate input
    bool PlateEdit = false;                     ///< the shown car's plate follows PlateText
    engine::Ref<engine::Text> CurrentSpoiler;
    int totalSpoilers = 0;
    engine::Ref<engine::Transform> SpawnPoint;
    engine::Ref<engine::GameObject> SpawnedCar;  ///< the shown car
    BuyMode currentMode = BuyMode::car;
    engine::Ref<engine::GameObject> Notification;  ///< banner; its text sits on the first child of its first child
    engine::Ref<engine::OrbitCamera> cameraOrbit;
    std::vector<engine::Ref<engine::Transform>> orbitTargets;  ///< camera target per panel id
    engine::Ref<engine::Text> Percent;
    engine::Ref<engine::Image> PercentIMG;
    engine::Ref<engine::Text> SuccessParks, FailedParks, CareerPercent;
    engine::Ref<engine::Image> CarrerIMG;
    std::shared_ptr<AllowedCar> allowedCar;
    std::shared_ptr<AllowedCarOnline> allowedCarOnline;
    engine::Ref<engine::GameObject> BackBtn;
    engine::Ref<engine::InputField> passField, passEnterField, RoomNameInput;
    engine::Ref<engine::GameObject> Retrieving, RetrievingServers;
    engine::Ref<engine::Image> PrivateRoom, PublicRoom;
    engine::Ref<engine::Text> PrivateCount, PublicCount;
    engine::Ref<engine::GameObject> PlayerNameUI;
    engine::Ref<engine::Image> XpBarStats;
    engine::Ref<engine::Text> PlayerRankStats;
    engine::Ref<engine::GameObject> NoStats, ShowStats;  ///< the statistics panel is two levels above NoStats
    engine::Ref<engine::Image> GameProgress;
    engine::Ref<engine::Text> GameProgressPercent;
    engine::Ref<engine::Transform> RoomContent, ServerContent;
    engine::Ref<engine::GameObject> PassWindow;
    engine::Ref<VornickNetworkManager> vornickNetworkManager;  ///< null while the scene has none
    engine::Ref<TextDownloader> textDownloader;                ///< on the network manager's object
    engine::Ref<engine::GameObject> Rooms, Server;
    engine::Ref<engine::Button> CreateRoom;
    engine::Ref<engine::GameObject> OnlineMapChoose, OpenRoomCreator;

    // Engine entry points.
    void Awake() override;
    void Start() override;
    const engine::MethodTable* GetMethodTable() const override;

    // Creation and the car panel (GarageUI.cpp).
    /// The first-launch set-up; nothing once "first" is stored.
    void FirstAppOpen();
    /// The car panel: buttons for the shown car, the stored paint back on it, camera and title.
    void OpenStoreCar();
    /// Creates the shown car again, dropping whatever was applied to it and not saved.
    void RestoreCar();
    void TurnOnOffLights();
    void ChangeTitleText(int id);

    // Carousel (GarageCarousel.cpp).
    void PressNext();
    void PressPrev();
    /// Shows car `id` (a car reward); the current car stays as it is.
    void SelectCar(int id);
    /// Makes the shown car the current car.
    void SelectCar(bool showNotification);
    /// Buys the shown car and makes it current; nothing when it is owned already.
    void BuyCar();

    // Information (GarageInfo.cpp).
    void SetInformationUI();
    /// The specs panel slides out and back and its bars fill with the shown car's stats.
    void RefreshSpecs(float y, bool shake);
    /// Title hop; the title text changes when the hop ends.
    void UpdateInfoText(int id);
    void UpdateGameStats();
    void UpdateCareerProgress();

    // Exits (GarageExits.cpp).
    void CallTestCarNow();
    void TestCarNow();
    engine::Routine FadeIn();
    /// Fades the overlay in, then loads build index `scene`, or `SceneName` when it is below 0.
    engine::Routine FadeOut(int scene, std::string SceneName);
    void SetparkingMode();
    void SetFreeRideMode();
    void OpenRoomByMode();
    void SetInputRoomName();
    void SetUpMode(bool isOffline);
    void OpenMenu();
    void ShowRewards();
    void OpenUi();

    // Payment, count-ups and banner (GaragePayment.cpp).
    /// Pays `value` coins: false (with "NOT ENOUGH MONEY") when the balance is short or the price
    /// negative. Paid, `record` runs before the save, so that the item and the payment reach the
    /// progress file together. When that save fails, the payment and the item are taken back,
    /// the banner says so, and false is returned.
    bool CheckCoins(int value, const std::function<void()>& record = {});
    /// The refused sound and the banner's notice that a purchase or reward could not be saved.
    void ShowNotSaved();
    /// Counts the coin text from `oldCoins` to the balance in 0.5 s.
    void UpdateUICoins(int oldCoins);
    engine::Routine CountToCoins(float from, float target, engine::Text* scoreText, float timeTarget, bool isK,
                                 bool isPercent, float delay);
    engine::Routine CountToCoins(int from, int target, engine::Text* scoreText, float timeTarget, bool isK,
                                 bool isPercent, float delay, bool isRank);
    /// The text a float count shows for `v`.
    static std::string CountText(float v, bool isK, bool isPercent);
    /// The text an int count shows for the whole number `w`.
    static std::string CountText(int w, bool isK, bool isPercent, bool isRank);
    void ShowNotification(const std::string& text);
    void CloseNotification();

    // Customisation panels (GaragePanels.cpp). Purchases pay through CheckCoins and land on the
    // shown car (whose record is the stored one) and on the offline and online models of its index.
    /// Turns the camera to panel `id` (0 car, 1 wheels, 2 paint, 3 plate, 4 spoiler, 5 tint) and
    /// shows that panel's canvas only. Any panel but the plate's drops a plate preview.
    void OpenPanelSetCamera(int id);
    void OpenWheelStore();
    void OpenPaintStore();
    void OpenPlate();
    /// Refused, with a notice, for a car that cannot carry a spoiler.
    void OpenSpoilers();
    void OpenGlassTint();
    void NextWheels();
    void PrevWheels();
    void NextSpoiler();
    void PrevSpoiler();
    /// The buy button: buys what the open panel offers.
    void BuyModeSwitch();
    /// The select button: chooses an owned item of the open panel.
    void SelectModeSwitch();
    void BuyWheels();
    void BuyPaint();
    void BuyPlate();
    void BuyTint();
    void BuySpoiler();
    /// Fits the owned wheel under view; a wheel not owned is refused.
    void SelectWheels();
    void SelectSpoiler();
    /// Plate type previews on the shown car; only a purchase stores a type.
    void SetEuPlate();
    void SetUSAPlate();
    /// Paint preview on the shown car.
    void ApplyTempColor(engine::Color color);
    /// The rim colour: free, applied and stored at once.
    void ApplyWheelColor(engine::Color color);
    /// Tint preview on the shown car.
    void ApplyGlassColor(engine::Color color);
    /// The shown car's plates show the plate input, upper-cased (each frame while PlateEdit).
    void UpdatePlateText();
    void Update() override;

    /// The shown car's customisation component, or null.
    CarCustomize* ShownCar() const;
    /// The offline catalogue's model of car `id` (the template, not a car on show), or null when
    /// the catalogue has no such car.
    engine::GameObject* ModelOf(int id) const { return OfflineModelOf(id); }
    /// The model of the shown car, or null.
    engine::GameObject* ShownModel() const { return OfflineModelOf(currentID); }

private:
    /// Start steps that hand the online widgets to the network manager; skipped without one.
    void HandOverOnlineWidgets();
    /// A valid car index for `id`: 0 (with a log line) when it is outside the catalogue.
    int CarIndexOrFirst(int id, const char* what) const;
    /// The stored current car `id` when it is an owned car of the catalogue, else 0 (with a log line).
    int CurrentCarOrFirst(int id) const;
    /// Replaces the shown car by a new one of `currentID`, with its engine on.
    void SpawnShownCar();
    /// Buy strip for the shown car: select button when owned, lock, price and buy button when not.
    void ShowOwnership();
    /// What PressNext, PressPrev and SelectCar(int) share once the new index is set.
    void ShowCarAt(int id, bool shake, bool clickBeforeInfo, bool clickAtEnd);
    /// The DefaultColor of the shown car, copied to the online model of the same index.
    void CopyColorToOnlineModel();
    /// The offline and the online car model of index `id`, or null.
    engine::GameObject* OfflineModelOf(int id) const;
    engine::GameObject* OnlineModelOf(int id) const;
    int CarCount() const;
    engine::GameObject* PriceBox() const;  ///< the parent of priceText
    engine::GameObject* LockIcon() const;  ///< child 1 of Locked
    /// Customisation component of the offline and the online model of the shown index, or null.
    CarCustomize* OfflineLook() const;
    PlateHandler* ShownPlate() const;
    CarCustomize* OnlineLook() const;
    /// The shown car and both models, those that exist, in that order.
    std::vector<engine::GameObject*> PurchaseTargets() const;
    /// What both wheel arrows do once they know the wheel to show.
    void StepWheels(int id);
    /// Counter, buttons, lock and price of the wheel or spoiler under view (`owned`, `price`).
    void ShowItemUnderView(engine::Text* counter, const std::string& count, bool owned, int price);
};
