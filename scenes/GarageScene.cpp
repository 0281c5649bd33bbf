/*
 * Assembles the garage scene: a root object with GarageUI, a 3D showroom with its camera, and one
 * canvas with the panels, menu, mode choice and online lobby. The build functions share state
 * through GarageUI's fields: one step stores an object there and later steps or clicks pick it up.
 * Click handlers hold Ref handles and test them before use, so a button does nothing once its
 * target is gone. Order matters: the showroom sets cameraOrbit and BuildPanels makes Canvases and
 * CustomBar, which the customisation and turntable steps then need.
 */
#include <functional>
#include <string>

#include "core/PrefKeys.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/vehicle/OrbitCamera.hpp"
#include "garage/GarageUI.hpp"
#include "levels/MapChooseScript.hpp"
#include "online/CountryCodeManager.hpp"
#include "online/Menu.hpp"
#include "online/ToggleManager.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/GarageCustomisation.hpp"
#include "scenes/GarageTurntable.hpp"
#include "scenes/LevelListContent.hpp"
#include "scenes/LevelScenes.hpp"
#include "scenes/RewardsContent.hpp"
#include "scenes/SceneBuild.hpp"
#include "scenes/TopBarContent.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

// Title per panel id: 0 car, 1 wheels, 2 paint, 3 plate, 4 spoiler, 5 window tint.
const char* const kPanels[] = {"Car", "Wheels", "Paint", "Plate", "Spoiler", "Tint"};
// Uses the same ids as kPanels, orbitTargets and Canvases. All of them need six entries in one
// order, or a panel would open with another panel's title or camera target.
const char* const kTitles[] = {"GARAGE", "WHEELS", "PAINT", "PLATE", "SPOILER", "WINDOW TINT"};

// Where the specs panel and the title rest; the garage slides and hops them from there.
constexpr Vector3 kSpecsAt{1286.683f, 231.5f, 0.f};
constexpr Vector3 kTitleAt{0.f, 48.61f, 0.f};

// A click handler that calls a method of the garage while it exists.
std::function<void()> On(GarageUI& g, void (GarageUI::*method)()) { return ui::Calls(g, method); }

// A click handler that calls the network manager the garage found, while both exist.
std::function<void()> OnNetwork(GarageUI& g, std::function<void(VornickNetworkManager&)> call) {
    // The handler keeps a Ref and not the reference `g`, which could outlive the garage. The
    // network manager is looked up at each click, so it may be set after the scene is built; while
    // there is none, the click does nothing.
    Ref<GarageUI> garage(&g);
    return [garage, call] {
        if (VornickNetworkManager* network = garage ? garage->vornickNetworkManager.get() : nullptr) call(*network);
    };
}

// A click handler that shows or hides an object.
std::function<void()> Shows(GameObject* go, bool shown) {
    // The wanted state is fixed when the handler is made, so this sets and never toggles: two
    // clicks on a Close button still leave the window hidden.
    Ref<GameObject> target(go);
    return [target, shown] {
        if (target) target->SetActive(shown);
    };
}

// Both, in order.
std::function<void()> Then(std::function<void()> first, std::function<void()> second) {
    // Both handlers are copied into the new one, so temporaries can be passed. Calls nest for
    // longer chains: Then(a, Then(b, c)) runs a, b, c. The second runs even if the first found its
    // target gone. Neither may be empty, since calling an empty std::function throws.
    return [first, second] {
        first();
        second();
    };
}

// The turntable with the car's spawn point, and the orbit camera with one target per panel.
void BuildShowroom(GarageUI& g) {
    GameObject* room = GameObject::Create("Showroom");
    // The heights build on each other: the floor is 1 thick around y -0.5, so its top is at 0; the
    // turntable is 0.1 thick around 0.05, so its top is at 0.1, which is where the spawn point
    // lies. Change one and the car would float or sink unless the others follow.
    AddBox(room->transform(), "Floor", {0.f, -0.5f, 0.f}, {30.f, 1.f, 30.f},
           MakeMaterial("GarageFloor", {0.3f, 0.3f, 0.32f}));
    AddBox(room->transform(), "Turntable", {0.f, 0.05f, 0.f}, {8.f, 0.1f, 8.f},
           MakeMaterial("Turntable", {0.5f, 0.5f, 0.55f}));
    g.SpawnPoint = AddNode(room->transform(), "SpawnPoint", {0.f, 0.1f, 0.f})->transform();

    GameObject* targets = AddNode(room->transform(), "CameraTargets");
    const Vector3 at[] = {{0.f, 0.8f, 0.f},   {-1.f, 0.4f, 1.3f}, {0.f, 0.9f, 0.f},
                          {0.f, 0.6f, -2.5f}, {0.f, 1.3f, -2.f},  {0.f, 1.2f, 0.f}};
    // Each panel's target also says from which side the camera starts: the wheel from the side, the plate from behind.
    const float heading[] = {0.f, -70.f, 35.f, 180.f, 160.f, 20.f};
    // Pushed in id order, so orbitTargets[i] belongs to kPanels[i]. Id 3, the plate, gets a point
    // at z -2.5 turned by 180 degrees. The list has to be empty before this loop, or the ids would
    // shift.
    for (int i = 0; i < 6; ++i)
        g.orbitTargets.push_back(AddNode(targets->transform(), kPanels[i], at[i], {0.f, heading[i], 0.f})->transform());

    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->tag = "MainCamera";
    cameraGo->AddComponent<Camera>();
    auto* orbit = cameraGo->AddComponent<OrbitCamera>();
    // Target 0 is the car panel's, matching the one panel that BuildPanels leaves open at the
    // start. The loop above must have run, since the entry is read directly.
    orbit->SetTarget(g.orbitTargets[0].get());
    g.cameraOrbit = orbit;
}

// Car counter, model name, rank, experience bar and coins.
void BuildInformation(Transform* canvas, GarageUI& g) {
    GameObject* info = GameObject::Create("Info", canvas);
    g.CurrentCar = ui::Label(info->transform(), "CarCounter", "1 / 1");
    g.modelName = ui::Label(info->transform(), "ModelName", "");
    g.Level = ui::Label(info->transform(), "Rank", "RANK 1");
    g.Xpbar = ui::Picture(info->transform(), "XpBar", "XpBar", true);
    g.Coins = ui::Label(info->transform(), "Coins", "0");

    GameObject* specs = GameObject::Create("Specs", canvas);
    specs->transform()->localPosition = kSpecsAt;
    const char* rows[] = {"Speed", "Brake", "Acceleration", "Handling"};
    // The loop is bounded by Specs and not by `rows`, so if Specs grows, a name has to be added to
    // `rows`, and with it an "Icon" picture of that name.
    for (size_t i = 0; i < g.Specs.size(); ++i) {
        // Child 3 of each row is what shakes when the bars refill.
        GameObject* row = GameObject::Create(rows[i], specs->transform());
        // Creation order gives the child numbers: Name 0, Back 1, Bar 2, Icon 3. A widget added
        // before the icon would move it to 4, and something else would shake.
        ui::Label(row->transform(), "Name", rows[i]);
        ui::Picture(row->transform(), "Back", "BarBack");
        g.Specs[i] = ui::Picture(row->transform(), "Bar", "BarFill", true);
        ui::Picture(row->transform(), "Icon", std::string("Icon") + rows[i]);
    }
    g.SpecsGo = specs;
}

// The car panel and its five sister panels, the buy strip and the back button.
void BuildPanels(Transform* canvas, GarageUI& g) {
    // The garage moves this parent object; the label is a child and travels with it, so its own
    // position stays free for layout.
    GameObject* title = GameObject::Create("Title", canvas);
    title->transform()->localPosition = kTitleAt;
    ui::Label(title->transform(), "Text", kTitles[0]);
    g.Title = title;
    g.Titles.assign(std::begin(kTitles), std::end(kTitles));

    // Only panel 0 starts shown. Panels 1 to 5 are still empty here: BuildCustomisationPanels
    // fills them by index later, and the turntable step adds its sliders to 2 and 5 and the
    // upgrade rows to 0.
    for (int i = 0; i < 6; ++i) g.Canvases.push_back(ui::Group(canvas, std::string(kPanels[i]) + "Panel", i == 0));
    Transform* car = g.Canvases[0]->transform();
    ui::PushButton(car, "Prev", "<", On(g, &GarageUI::PressPrev));
    ui::PushButton(car, "Next", ">", On(g, &GarageUI::PressNext));
    ui::PushButton(car, "TestDrive", "TEST DRIVE", On(g, &GarageUI::CallTestCarNow));
    ui::PushButton(car, "Restore", "RESET", On(g, &GarageUI::RestoreCar));
    ui::PushButton(car, "Lights", "LIGHTS", On(g, &GarageUI::TurnOnOffLights));

    // Filled with the customisation panels' buttons; shown for an owned car only.
    g.CustomBar = ui::Group(canvas, "CustomBar");

    GameObject* locked = GameObject::Create("Locked", canvas);
    ui::Picture(locked->transform(), "Shade", "LockShade");
    ui::Picture(locked->transform(), "LockIcon", "Lock");
    g.Locked = locked;
    GameObject* priceBox = GameObject::Create("PriceBox", canvas);
    g.priceText = ui::Label(priceBox->transform(), "Price", "0");
    // They act on whatever the open panel offers: a car, wheels, paint, a plate, a spoiler, a tint.
    g.BuyButton = ui::PushButton(canvas, "Buy", "BUY", On(g, &GarageUI::BuyModeSwitch))->gameObject();
    g.SelectButton = ui::PushButton(canvas, "Select", "SELECT", On(g, &GarageUI::SelectModeSwitch))->gameObject();
    // Shown on the car panel only: back from browsing to the car the player drives.
    Ref<GarageUI> garage(&g);
    g.BackBtn = ui::PushButton(canvas, "Back", "BACK", [garage] {
                    if (!garage) return;
                    // The saved car is read at the click, so it follows a choice made after the
                    // garage was built. With car 2 saved and car 5 on show, SelectCar(2) runs
                    // before the car panel opens; with car 2 already on show, the select is
                    // skipped and only the panel opens.
                    const int current = PrefKeys::LastSelectedCar.Get();
                    if (garage->currentID != current) garage->SelectCar(current);
                    garage->OpenStoreCar();
                })->gameObject();
}

// The menu with the statistics and the daily rewards, the statistics panel and the career widget.
void BuildMenuAndStats(Transform* canvas, GarageUI& g) {
    Ref<GarageUI> garage(&g);
    ui::PushButton(canvas, "MenuButton", "MENU", On(g, &GarageUI::OpenMenu));
    GameObject* menu = ui::Group(canvas, "Menu", false);
    GameObject* menuButtons = GameObject::Create("Buttons", menu->transform());
    // Then keeps the order: OpenUi runs first, and UpdateGameStats fills in the figures after it.
    ui::PushButton(menuButtons->transform(), "Stats", "STATISTICS",
                   Then(On(g, &GarageUI::OpenUi), On(g, &GarageUI::UpdateGameStats)));
    ui::PushButton(menuButtons->transform(), "Rewards", "DAILY REWARDS", On(g, &GarageUI::ShowRewards));
    // PlayerNameUI is not set yet at this point, because BuildOverlays makes the name window last.
    // The handler therefore looks it up through the garage at the click instead of capturing it
    // now.
    ui::PushButton(menuButtons->transform(), "Name", "NAME & COUNTRY", [garage] {
        if (garage && garage->PlayerNameUI) garage->PlayerNameUI->SetActive(true);
    });
    ui::PushButton(menuButtons->transform(), "Close", "CLOSE", Shows(menu, false));
    g.MenuGo = menu;

    g.RewardsPanel = BuildDailyRewards(canvas);

    // The panel is two levels above NoStats.
    GameObject* stats = ui::Group(canvas, "StatsPanel", false);
    // This must stay the one node between the panel and NoStats: one step up from NoStats gives
    // Window, the second gives StatsPanel. An extra layer would make that climb end on the wrong
    // object.
    GameObject* window = GameObject::Create("Window", stats->transform());
    g.NoStats = ui::Label(window->transform(), "NoStats", "PLAY A LEVEL TO SEE YOUR STATISTICS")->gameObject();
    // The figures and the NoStats line are siblings, so either can be shown without the other. The
    // close button hangs on the panel itself, outside both, and stays reachable in either case.
    GameObject* shown = GameObject::Create("ShowStats", window->transform());
    Transform* s = shown->transform();
    g.Percent = ui::Label(s, "Accuracy", "0%");
    g.PercentIMG = ui::Picture(s, "AccuracyBar", "BarFill", true);
    g.SuccessParks = ui::Label(s, "SuccessParks", "0");
    g.FailedParks = ui::Label(s, "FailedParks", "0");
    g.XpBarStats = ui::Picture(s, "XpBar", "BarFill", true);
    g.PlayerRankStats = ui::Label(s, "Rank", "RANK 1");
    g.GameProgress = ui::Picture(s, "ProgressBar", "BarFill", true);
    g.GameProgressPercent = ui::Label(s, "Progress", "0%");
    g.ShowStats = shown;
    ui::PushButton(stats->transform(), "Close", "CLOSE", Shows(stats, false));

    GameObject* career = GameObject::Create("Career", canvas);
    g.CareerPercent = ui::Label(career->transform(), "Percent", "0%");
    g.CarrerIMG = ui::Picture(career->transform(), "Bar", "BarFill", true);
    ui::PushButton(career->transform(), "Show", "CAREER", On(g, &GarageUI::UpdateCareerProgress));
}

// The way out: the drive button opens the choice of career (the level list) or online play.
void BuildModes(Transform* canvas, GarageUI& g, GameObject* online, GameObject* levels) {
    Ref<GarageUI> garage(&g);
    GameObject* modes = ui::Group(canvas, "Modes", false);
    g.DriveButton = ui::PushButton(canvas, "Drive", "DRIVE", Shows(modes, true))->gameObject();
    // The mode is set first, then the choice hides, then the level list shows, so the list opens
    // with the garage already in career mode. SetUpMode takes true for career and false for
    // online.
    ui::PushButton(modes->transform(), "Career", "CAREER",
                   Then(
                       [garage] {
                           if (garage) garage->SetUpMode(true);
                       },
                       Then(Shows(modes, false), Shows(levels, true))));
    ui::PushButton(modes->transform(), "Online", "ONLINE",
                   Then(
                       [garage] {
                           if (garage) garage->SetUpMode(false);
                       },
                       Then(Shows(modes, false), Shows(online, true))));
    ui::PushButton(modes->transform(), "Close", "CLOSE", Shows(modes, false));
}

// The online lobby's widgets: room modes, server and room lists, map chooser, room creator and
// the password window. The lists are filled by the network code.
GameObject* BuildOnline(Transform* canvas, GarageUI& g) {
    Ref<GarageUI> garage(&g);
    GameObject* online = ui::Group(canvas, "Online", false);
    Transform* o = online->transform();
    GameObject* modes = GameObject::Create("Modes", o);
    ui::PushButton(modes->transform(), "Parking", "PARKING", On(g, &GarageUI::SetparkingMode));
    ui::PushButton(modes->transform(), "FreeRide", "FREE RIDE", On(g, &GarageUI::SetFreeRideMode));
    ui::PushButton(o, "NewRoom", "CREATE ROOM", On(g, &GarageUI::OpenRoomByMode));

    // The name screen shows instead of the server list while the player has no name.
    GameObject* namePanel = ui::Group(o, "NamePanel", false);
    auto* menu = online->AddComponent<Menu>();
    menu->menuObj = namePanel;
    menu->playerNameField = ui::Field(namePanel->transform(), "Name", 16);

    GameObject* servers = GameObject::Create("Servers", o);
    menu->serverBrowserObj = servers;
    // This click only swaps the two panels. The typed name is not read here; it stays in the field
    // handed to Menu above.
    ui::PushButton(namePanel->transform(), "Ok", "OK", Then(Shows(namePanel, false), Shows(servers, true)));
    g.RetrievingServers = ui::Group(servers->transform(), "Retrieving", false);
    ui::Label(g.RetrievingServers->transform(), "Text", "RETRIEVING SERVERS...");
    // Server entries get a node of their own, apart from the Retrieving notice, so the list can be
    // cleared without removing the notice. The room list below is laid out the same way.
    g.ServerContent = GameObject::Create("Content", servers->transform())->transform();
    g.Server = servers;

    GameObject* rooms = ui::Group(o, "Rooms", false);
    Transform* r = rooms->transform();
    g.PublicRoom = ui::Picture(r, "Public", "TabPublic");
    g.PublicCount = ui::Label(g.PublicRoom->transform(), "Count", "0");
    g.PrivateRoom = ui::Picture(r, "Private", "TabPrivate");
    g.PrivateCount = ui::Label(g.PrivateRoom->transform(), "Count", "0");
    // Mind the sense of the flag: SetRoomsFilter takes false for public rooms, while SetPublicRoom
    // in the room creator takes true for public.
    ui::PushButton(g.PublicRoom->transform(), "Show", "PUBLIC",
                   OnNetwork(g, [](VornickNetworkManager& n) { n.SetRoomsFilter(false); }));
    ui::PushButton(g.PrivateRoom->transform(), "Show", "PRIVATE",
                   OnNetwork(g, [](VornickNetworkManager& n) { n.SetRoomsFilter(true); }));
    g.Retrieving = ui::Group(r, "Retrieving", false);
    ui::Label(g.Retrieving->transform(), "Text", "RETRIEVING ROOMS...");
    g.RoomContent = GameObject::Create("Content", r)->transform();
    g.Rooms = rooms;

    GameObject* creator = ui::Group(o, "RoomCreator", false);
    GameObject* maps = ui::Group(o, "MapChoose", false);
    const char* mapNames[] = {"PARKING LOT", "HARBOUR", "DOWNTOWN"};
    Ref<MapChooseScript> chooser(maps->AddComponent<MapChooseScript>());
    // The position in mapNames is the number passed to OnlineMapChoose, so HARBOUR sends 1;
    // reordering the names changes which map a button picks. `i` is captured by value because the
    // loop variable is gone by the time of a click.
    for (int i = 0; i < 3; ++i)
        ui::PushButton(maps->transform(), "Map " + std::to_string(i), mapNames[i],
                       Then(
                           [chooser, i] {
                               if (chooser) chooser->OnlineMapChoose(i);
                           },
                           Then(Shows(maps, false), Shows(creator, true))));
    g.OnlineMapChoose = maps;
    g.RoomNameInput = ui::Field(creator->transform(), "RoomName", 16);
    ui::PushButton(creator->transform(), "UseMyName", "MY NAME", On(g, &GarageUI::SetInputRoomName));
    g.passField = ui::Field(creator->transform(), "Password", 16);
    auto* toggles = creator->AddComponent<ToggleManager>();
    Ref<ToggleManager> modes_(toggles);
    // The two input fields have to be made before this, as they are handed over now and not looked
    // up later. PrivateGo is the password field's own object, so switching it affects that field
    // and no other widget of the creator.
    toggles->Room = g.RoomNameInput;
    toggles->Pass = g.passField;
    toggles->PrivateGo = g.passField->gameObject();
    // The choice goes to two objects, ToggleManager first and then the network manager. While
    // there is no network manager the second step does nothing, but the first still runs.
    toggles->Public = ui::PushButton(creator->transform(), "Public", "PUBLIC",
                                     Then(
                                         [modes_] {
                                             if (modes_) modes_->SetPublic();
                                         },
                                         OnNetwork(g, [](VornickNetworkManager& n) { n.SetPublicRoom(true); })));
    toggles->Private = ui::PushButton(creator->transform(), "Private", "PRIVATE",
                                      Then(
                                          [modes_] {
                                              if (modes_) modes_->SetPrivate();
                                          },
                                          OnNetwork(g, [](VornickNetworkManager& n) { n.SetPublicRoom(false); })));
    GameObject* share = ui::Group(creator->transform(), "Share", false);
    ui::PushButton(share->transform(), "ShareNow", "SHARE", [modes_] {
        if (modes_) modes_->ShareRoomDetailsNow();
    });
    ui::PushButton(share->transform(), "Copy", "COPY", [modes_] {
        if (modes_) modes_->CopyToClipBoard();
    });
    toggles->ShareRoomDetails = share;
    // Made without a click handler, unlike its neighbours; the button is reached through the
    // garage's CreateRoom field.
    g.CreateRoom = ui::PushButton(creator->transform(), "Create", "CREATE");
    ui::PushButton(creator->transform(), "Close", "CLOSE", Shows(creator, false));
    g.OpenRoomCreator = creator;

    GameObject* pass = ui::Group(o, "PassWindow", false);
    g.passEnterField = ui::Field(pass->transform(), "Password", 16);
    // JoinRoom gets neither a room nor a password from this handler; the typed text stays in
    // passEnterField.
    ui::PushButton(pass->transform(), "Join", "JOIN", OnNetwork(g, [](VornickNetworkManager& n) { n.JoinRoom(); }));
    ui::PushButton(pass->transform(), "Close", "CLOSE", Shows(pass, false));
    g.PassWindow = pass;

    // Hides the lobby's root only. The handler resets none of the panels inside, so a room creator
    // left open has not been closed by it.
    ui::PushButton(o, "Back", "BACK", Shows(online, false));
    // Returned rather than kept in GarageUI, because BuildModes needs the root for its Online
    // button.
    return online;
}

// The name window of a first launch, the notification banner and the fade overlay.
void BuildOverlays(Transform* canvas, GarageUI& g) {
    GameObject* name = ui::Group(canvas, "NameWindow", false);
    ui::Label(name->transform(), "Title", "ENTER YOUR NAME");
    auto* identity = name->AddComponent<CountryCodeManager>();
    identity->PlayerName = ui::Field(name->transform(), "Name", 16);
    identity->CountryCode = GameObject::Create("Country", name->transform())->AddComponent<Dropdown>();
    Ref<CountryCodeManager> confirm(identity);
    // SetNameAndCountry runs while the window is still shown. The window then hides whatever came
    // of it, since Then looks at no result.
    ui::PushButton(name->transform(), "Ok", "OK",
                   Then(
                       [confirm] {
                           if (confirm) confirm->SetNameAndCountry();
                       },
                       Shows(name, false)));
    g.PlayerNameUI = name;

    // The text sits on the first child of the banner's first child.
    GameObject* banner = ui::Group(canvas, "Notification", false);
    // The path is banner, Panel, Text, each the first child of the one before. Anything new has to
    // be added after these, or the message would be written to the wrong object.
    GameObject* panel = GameObject::Create("Panel", banner->transform());
    ui::Label(panel->transform(), "Text", "");
    g.Notification = banner;

    // Clear after the fade-in, and never in the way of a touch.
    GameObject* fade = GameObject::Create("Transition", canvas);
    ui::Picture(fade->transform(), "Black", "Black");
    auto* group = fade->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    g.Transition = group;
}

}  // namespace

void BuildGarage(Scene&) {
    GameObject* root = GameObject::Create("Garage");
    auto* garage = root->AddComponent<GarageUI>();
    garage->allowedCar = Assets::Get<AllowedCar>(kOfflineCarsAsset);
    garage->allowedCarOnline = Assets::Get<AllowedCarOnline>(AllowedCarOnline::kResourceName);
    BuildShowroom(*garage);

    // Widgets on this canvas stack in the order they are created, later ones in front. That is why
    // the overlays are built last and the turntable's touch area moves itself to the back.
    GameObject* canvas = ui::Canvas("GarageCanvas");
    Transform* c = canvas->transform();
    BuildTopBar(c);
    BuildInformation(c, *garage);
    BuildPanels(c, *garage);
    // Has to follow BuildPanels: it uses CustomBar and takes Canvases 1 to 5 with at(), which
    // throws if a panel is missing.
    BuildCustomisationPanels(*garage);
    BuildMenuAndStats(c, *garage);
    // The lobby and the level list are both complete before BuildModes starts, as they are its
    // arguments. C++ does not fix which of the two is built first, so nothing may depend on their
    // order among the canvas's children.
    BuildModes(c, *garage, BuildOnline(c, *garage), BuildLevelList(c));
    // Needs the orbit camera from BuildShowroom and the panels from BuildPanels. Called earlier,
    // it would skip the camera's move to the pivot, the sliders and the upgrade rows without an
    // error.
    BuildGarageTurntable(*garage, c);
    BuildOverlays(c, *garage);
}

}  // namespace scenes
