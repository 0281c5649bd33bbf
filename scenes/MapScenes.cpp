#include "scenes/MapScenes.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/AllowedCar.hpp"
#include "garage/VehicleDashboardAdditions.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/DayNightCycle.hpp"
#include "levels/GhostCarStarter.hpp"
#include "levels/GhostMovementPlayer.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "levels/ModeManager.hpp"
#include "levels/ShadowsCullDistances.hpp"
#include "online/GameManager.hpp"
#include "online/NetworkBarrier.hpp"
#include "online/TrafficStarterAdditions.hpp"
#include "scenes/CityTraffic.hpp"
#include "scenes/DashboardContent.hpp"
#include "scenes/HudContent.hpp"
#include "scenes/LevelScenes.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "scenes/MapProps.hpp"
#include "scenes/ModePanels.hpp"
#include "scenes/PlainCar.hpp"
#include "scenes/SceneBuild.hpp"
#include "scenes/UiBuild.hpp"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::MakeMaterial;
using engine::Vector3;

namespace {

struct Block {
    Vector3 position;
    Vector3 size;
};

struct MapLook {
    Vector3 groundCentre;
    float groundSize;
    Color ground;
    Color scenery;
    std::vector<Block> blocks;  ///< walls and buildings, clear of every level's drive
};

// Each map's play area lies in x 0..30, z 0..50; the scenery stays around it.
MapLook LookOf(const std::string& map) {
    if (map == kMapHarbour)
        return {{15.f, -0.5f, 25.f},
                140.f,
                {0.35f, 0.33f, 0.3f},
                {0.5f, 0.3f, 0.2f},
                {{{-12.f, 1.5f, 25.f}, {2.f, 3.f, 90.f}},
                 {{42.f, 1.5f, 25.f}, {2.f, 3.f, 90.f}},
                 {{15.f, 1.5f, -14.f}, {56.f, 3.f, 2.f}},
                 {{15.f, 1.5f, 68.f}, {56.f, 3.f, 2.f}},
                 {{-4.f, 2.6f, 60.f}, {6.f, 5.2f, 12.f}}}};
    if (map == kMapDowntown)
        return {{15.f, -0.5f, 25.f},
                140.f,
                {0.22f, 0.22f, 0.24f},
                {0.55f, 0.55f, 0.6f},
                {{{-10.f, 8.f, 25.f}, {10.f, 16.f, 60.f}},
                 {{40.f, 10.f, 25.f}, {10.f, 20.f, 60.f}},
                 {{15.f, 6.f, -12.f}, {60.f, 12.f, 6.f}},
                 {{15.f, 6.f, 66.f}, {60.f, 12.f, 6.f}}}};
    // The city's ground; its streets and buildings are built by scenes/BigCityScene.cpp.
    if (map == kMapBigCity) return {{0.f, -0.5f, 0.f}, 420.f, {0.25f, 0.25f, 0.27f}, {0.6f, 0.58f, 0.55f}, {}};
    return {{15.f, -0.5f, 25.f},
            120.f,
            {0.3f, 0.3f, 0.32f},
            {0.7f, 0.7f, 0.7f},
            {{{-8.f, 0.15f, 25.f}, {0.4f, 0.3f, 80.f}},
             {{40.f, 0.15f, 25.f}, {0.4f, 0.3f, 80.f}},
             {{15.f, 0.15f, -8.f}, {48.f, 0.3f, 0.4f}},
             {{15.f, 0.15f, 62.f}, {48.f, 0.3f, 0.4f}}}};
}

// The sun pivot turns about its own Z axis with the clock; its first child, the sun, shines straight
// down at noon. Fog and the sky's light follow the curves of the day over the map's own colours.
void BuildSky(const std::string& map) {
    using engine::AnimationCurve;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::ambientMode = engine::AmbientMode::Skybox;
    engine::RenderSettings::skybox = std::make_shared<engine::Material>(map + " Sky", "Skybox/Procedural");
    engine::RenderSettings::SetSkyboxExposure(1.f);

    GameObject* pivot = GameObject::Create("SunPivot");
    pivot->transform()->SetLocalEulerAngles({0.f, -30.f, 0.f});
    auto* cycle = pivot->AddComponent<DayNightCycle>();
    // Dark until six, full from ten to two, dark again after six in the evening.
    cycle->sunExposure =
        AnimationCurve::Linear({{0.f, 0.f}, {0.25f, 0.f}, {0.42f, 1.f}, {0.58f, 1.f}, {0.75f, 0.f}, {1.f, 0.f}});
    cycle->shadowsExposure =
        AnimationCurve::Linear({{0.f, 0.25f}, {0.25f, 0.3f}, {0.42f, 1.f}, {0.58f, 1.f}, {0.75f, 0.3f}, {1.f, 0.25f}});
    cycle->skyExposure =
        AnimationCurve::Linear({{0.f, 0.15f}, {0.25f, 0.4f}, {0.5f, 1.3f}, {0.75f, 0.4f}, {1.f, 0.15f}});
    cycle->dayAmbientLight = {0.8f, 0.85f, 0.9f, 1.f};
    cycle->nightAmbientLight = {0.08f, 0.1f, 0.2f, 1.f};
    cycle->fogColor = map == kMapHarbour ? Color{0.7f, 0.75f, 0.8f, 1.f} : Color{0.75f, 0.75f, 0.72f, 1.f};

    GameObject* sun = AddNode(pivot->transform(), "Directional Light", {}, {90.f, 0.f, 0.f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.1f;
    sun->AddComponent<ShadowsCullDistances>();
}

void BuildScenery(const std::string& map) {
    const MapLook look = LookOf(map);
    BuildSky(map);

    GameObject* world = GameObject::Create("World");
    AddBox(world->transform(), "Ground", look.groundCentre, {look.groundSize, 1.f, look.groundSize},
           MakeMaterial(map + " Ground", look.ground));
    auto scenery = MakeMaterial(map + " Scenery", look.scenery);
    int n = 0;
    for (const Block& b : look.blocks)
        AddBox(world->transform(), "Block " + std::to_string(n++), b.position, b.size, scenery);
    if (map == kMapHarbour) BuildQuayBollards(world->transform());
    if (map == kMapDowntown) BuildCarParkEntrance(world->transform());
}

// The ghost car of the career levels: a see-through hatch with no solid body, on its own layer.
void BuildGhostCar() {
    static const auto glass = MakeMaterial("Ghost", {0.6f, 0.85f, 1.f, 0.35f});
    GameObject* car = GameObject::Create("GhostCar");
    PlainCarSpec spec;
    spec.body = {1.7f, 0.7f, 3.8f};
    spec.mass = 1000.f;
    spec.wheelRadius = 0.33f;
    spec.solidBody = false;
    MakePlainCar(car, spec, glass, kGhostLayer)->canControl = false;
    auto* ghost = car->AddComponent<GhostMovementPlayer>();
    car->AddComponent<GhostCarStarter>()->ghost = ghost;
}

// The networked objects of an online match: the match manager (its leave button is the HUD's on
// the panel of a losing host) and the registry of the barriers that open for both players.
// Offline they stay unused.
NetworkBarrier* BuildMatch(engine::Button* leave) {
    GameObject* match = GameObject::Create("GameManager");
    match->AddComponent<engine::net::NetworkIdentity>();
    auto* manager = match->AddComponent<GameManager>();
    leave->onClick.AddListener(ui::Calls(*manager, &GameManager::DisconectPlayer));
    match->AddComponent<NetworkTimerStart>();
    GameObject* barriers = GameObject::Create("NetworkBarrier");
    barriers->AddComponent<engine::net::NetworkIdentity>();
    return barriers->AddComponent<NetworkBarrier>();
}

}  // namespace

LevelLoader* BuildMap(const std::string& map) {
    BuildScenery(map);
    if (map != kMapBigCity) BuildGhostCar();

    // The kit's pieces first: the loader takes them over at its creation.
    GameObject* kit = GameObject::Create("VehicleSceneManager");
    auto* manager = kit->AddComponent<engine::VehicleSceneManager>();
    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->tag = "MainCamera";
    cameraGo->AddComponent<engine::Camera>();
    auto* chase = cameraGo->AddComponent<engine::VehicleCamera>();
    GameObject* canvas = GameObject::Create("PlayerCanvas");
    auto* dashboard = BuildDashboard(canvas);
    canvas->AddComponent<ModeManager>();
    manager->activePlayerCamera = chase;
    manager->activePlayerCanvas = dashboard;

    const LevelHud hud = BuildLevelHud();
    engine::Transform* hudRoot = hud.canvas->transform();

    NetworkBarrier* registry = BuildMatch(hud.leaveMatch);
    GameObject* traffic = GameObject::Create("TrafficStarter");
    auto* starter = traffic->AddComponent<TrafficStarterAdditions>();
    starter->SetEnabled(false);
    starter->singleplayerVehiclePool = engine::Assets::Get<engine::TrafficVehiclePool>(kTrafficPoolOfflineAsset);
    starter->multiplayerVehiclePool = engine::Assets::Get<engine::TrafficVehiclePool>(kTrafficPoolOnlineAsset);
    // The pool of a start that comes before the starter's own start step chooses one.
    starter->activePool = starter->singleplayerVehiclePool;
    starter->greenLightDuration = kGreenSeconds;
    starter->yellowLightDuration = kYellowSeconds;
    starter->waypoints = map == kMapBigCity ? BuildCityTraffic() : BuildYardRoad();
    BuildModePanels(canvas, hud.minsText->transform()->parent()->gameObject())->trafficStarter = starter;

    GameObject* levelObjects = GameObject::Create("LevelObjects");
    GameObject* carParent = GameObject::Create("CarParent");
    GameObject* start = GameObject::Create("StartAnimation", hudRoot);
    start->AddComponent<engine::Animator>();
    start->SetActive(false);
    GameObject* configuring = GameObject::Create("ConfiguringPlayer", hudRoot);
    configuring->SetActive(false);

    // The rules come before the loader on the one object: the loader's creation step calls them.
    GameObject* level = GameObject::Create("LevelManager");
    auto* rules = level->AddComponent<LevelManager>();
    rules->pressToParkGuide = hud.pressToParkGuide;
    rules->collisionText = hud.collisionText;
    rules->secondsText = hud.secondsText;
    rules->minsText = hud.minsText;
    auto* loader = level->AddComponent<LevelLoader>();
    loader->levelProps = engine::Assets::Get<LevelElements>(kLevelElementsAsset);
    loader->levelPropsOnline = engine::Assets::Get<LevelElements>(kLevelElementsOnlineAsset);
    loader->allowedCar = engine::Assets::Get<AllowedCar>(kOfflineCarsAsset);
    loader->allowedCars = loader->allowedCar;
    loader->levelObjects = levelObjects->transform();
    loader->carParent = carParent->transform();
    loader->animatorStart = start;
    loader->ConfiguringPlayer = configuring;
    loader->networkBarrier = registry;
    loader->trafficStarter = starter;
    loader->CarCamera = chase;
    loader->sceneManager = manager;
    return loader;
}

}  // namespace scenes
