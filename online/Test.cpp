/*
 * Carries one player's state from the owning peer through the server to the other copies. Start
 * reads the owner's preferences and passes them to CmdSetup, which checks them and writes the
 * synchronised variables. Chat lines and light states take a two-step path: a Cmd method filters
 * them on the server, then calls the matching Rpc method. Each of those bodies opens with a
 * forwarding call and goes on only where that returns false, so checks belong below it.
 * FixedUpdate does the steady work outside the lobby, and coroutines hold the steps that have to
 * wait.
 */
#include "online/Test.hpp"

#include <algorithm>
#include <cmath>

#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelScript.hpp"
#include "levels/MapScript.hpp"
#include "online/AllowedCarOnline.hpp"
#include "online/CountryCodeManager.hpp"
#include "online/GameManager.hpp"
#include "online/PlayerText.hpp"

using namespace engine;
namespace net = engine::net;

namespace {

constexpr const char* kLobby = "VsCarsScene";
// What a light's intensity and flare may hold; anything else is not a light of this game.
constexpr float kMaxLightValue = 100.f;

bool InLobby() {
    const Scene* scene = SceneManager::GetActiveScene();
    return scene && scene->name() == kLobby;
}

bool InRange(int32_t v, size_t size) { return v >= 0 && static_cast<size_t>(v) < size; }

// Why a set-up cannot be taken; empty when it can.
std::string SetupFault(int32_t level, int32_t car, int32_t levelId, int32_t mapId) {
    if (level < 0) return "rank " + std::to_string(level);
    const AllowedCarOnline* cars = AllowedCarOnline::Instance();
    if (cars && !InRange(car, cars->cars.size())) return "car " + std::to_string(car);
    // With 3 levels in the catalogue, levelId 3 gives "level 3". Without a catalogue only negative
    // numbers can be told to be wrong, and a missing car list leaves the car unchecked.
    if (const LevelScript* catalogue = LevelScript::Instance()) {
        if (!InRange(levelId, catalogue->levels.size())) return "level " + std::to_string(levelId);
        const MapScript* maps = catalogue->Maps();
        if (maps && !InRange(mapId, maps->maps.size())) return "map " + std::to_string(mapId);
    } else if (levelId < 0 || mapId < 0) {
        return "level " + std::to_string(levelId) + " on map " + std::to_string(mapId);
    }
    return "";
}

}  // namespace

const net::NetClass& Test::NetDescription() const {
    // Built at the first call and shared by all instances. The Var entries stand in wire order,
    // the same as in the header's list; a second argument is the hook, which gets the old and the
    // new value.
    static const net::NetClass cls = net::NetClass::Of<Test>("Test")
                                         .Var(&Test::playerName, &Test::OnNameChange)
                                         .Var(&Test::countryName)
                                         .Var(&Test::isReady)
                                         .Var(&Test::playerLevel)
                                         .Var(&Test::carId)
                                         .Var(&Test::LevelIDSync, &Test::OnSetupLevel)
                                         .Var(&Test::MapIDSync, &Test::OnSetupMap)
                                         .Command<&Test::CmdSetup>("CmdSetup")
                                         .Command<&Test::CmdReady>("CmdReady")
                                         .Command<&Test::CmdSend>("CmdSend")
                                         .Rpc<&Test::RpcReceive>("RpcReceive")
                                         .Command<&Test::CmdSetLightState>("CmdSetLightState")
                                         .Rpc<&Test::RpcSetLightState>("RpcSetLightState");
    return cls;
}

const MethodTable* Test::GetMethodTable() const {
    // Invoke finds Ready by this text, so the name here and the one in Start have to change
    // together.
    static const MethodTable table = MakeMethodTable<Test>({{"Ready", &Test::Ready}});
    return &table;
}

std::vector<Test*> Test::ByNetId() {
    std::vector<Test*> all = FindObjectsOfType<Test>();
    std::stable_sort(all.begin(), all.end(), [](const Test* a, const Test* b) { return a->netId() < b->netId(); });
    return all;
}

// ---------------------------------------------------------------- life

void Test::Start() {
    isFreeRide = PrefKeys::FreeRideMode.Get() == 1;
    // Known before the ready is scheduled: the lobby waits for the ready buttons.
    IsVsCarScene = InLobby();
    if (hasAuthority()) {
        const std::string name = PrefKeys::PlayerName.Get("TEST");
        const std::string country = PrefKeys::CountryName.Get();
        const int level = PlayerProfile::Level;
        const int car = PrefKeys::LastSelectedCar.Get();
        const int currentLevel = PrefKeys::currentLevel.Get();
        if (playerNameText) playerNameText->text = name;
        const int map = PrefKeys::MapId.Get();
        CmdSetup(name, country, level, car, currentLevel, map);
        // In the lobby the ready button does this. Elsewhere the owner gets ready by itself, no
        // sooner than 8 s after the start.
        if (!IsVsCarScene) Invoke("Ready", 8.f);
    } else {
        // On a copy owned by another peer the controller runs only in the lobby. The kinematic
        // body ignores forces, which would otherwise work against the pose coming from the owner.
        if (carController) carController->SetEnabled(IsVsCarScene);
        if (auto* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
    }
    StartCoroutine(Internal_SetTyres());
    if (hasAuthority() && GameManager::Singleton) GameManager::Singleton->localPlayer = this;
}

void Test::Update() {
    Camera* camera = Camera::main();
    if (!nameTransform || !camera) return;
    // Points from the camera to the tag, so the tag's forward axis leads away from the viewer.
    // Closer than 0.0001 units the direction means nothing, and the last rotation stays.
    const Vector3 along = nameTransform->position() - camera->transform()->position();
    if (along.sqrMagnitude() > 1e-8f) nameTransform->SetRotation(Quaternion::LookRotation(along.normalized()));
}

void Test::FixedUpdate() {
    if (IsVsCarScene) return;
    if (!hasAuthority()) {
        // Wheel rotation travels through invisiblePivots: the owner fills them from its visible
        // wheels further down, and the other copies read them back here.
        for (size_t i = 0; i < wheelPivots.size(); ++i)
            if (wheelPivots[i] && invisiblePivots[i]) wheelPivots[i]->SetRotation(invisiblePivots[i]->rotation());
        if (lights.size() >= 2 && lights[0] && lights[1]) {
            const float t = Time::deltaTime;
            lights[0]->intensity = Mathf::Lerp(lights[0]->intensity, lastRecievedLightOneIntensity, t);
            lights[1]->intensity = Mathf::Lerp(lights[1]->intensity, lastRecievedLightTwoIntensity, t);
        }
        return;
    }
    for (size_t i = 0; i < wheelPivots.size(); ++i)
        if (wheelPivots[i] && invisiblePivots[i]) invisiblePivots[i]->SetRotation(wheelPivots[i]->rotation());
    // Waits until enough cars exist, 1 in free ride and 2 otherwise. The flag is set in the same
    // step, so the routine starts once although it runs for over 5 s.
    if (!registered && FindObjectsOfType<Test>().size() >= static_cast<size_t>(PlayersNeeded())) {
        StartCoroutine(Internal_RegisterCar());
        registered = true;
    }
    if (lights.empty() || !net::NetworkClient::ready()) return;
    // One command per light in each physics step. An empty slot sends 0 rather than being left
    // out, and the index stays the light's place in the list.
    for (size_t i = 0; i < lights.size(); ++i)
        CmdSetLightState(static_cast<int32_t>(i), lights[i] ? lights[i]->intensity : 0.f, BrightnessOf(i));
}

float Test::BrightnessOf(size_t i) const {
    if (i >= lights.size() || !lights[i]) return 0.f;
    const auto* flare = lights[i]->GetComponentInChildren<LensFlare>(true);
    return flare ? flare->scale : 0.f;
}

Routine Test::Internal_RegisterCar() {
    // The car is registered twice, with false as second argument after 2 s, then with true after 3
    // s more and the loader's start routine. The kit is fetched anew for the second call, as it
    // may have changed during the waits.
    co_await WaitForSeconds{2.f};
    VehicleSceneManager* kit = VehicleSceneManager::Instance();
    if (kit && carController) kit->RegisterPlayer(carController.get(), false, true);
    co_await WaitForSeconds{3.f};
    if (LevelLoader* loader = LevelLoader::instance.get()) co_await loader->WaitTillStart(true);
    kit = VehicleSceneManager::Instance();
    if (kit && carController) kit->RegisterPlayer(carController.get(), true, true);
}

Routine Test::Internal_SetTyres() {
    co_await WaitForSeconds{5.f};
    if (transform()->childCount() < 2) co_return;
    Transform* holder = transform()->GetChild(1);
    if (holder->childCount() < 4) co_return;
    int variant = 0;
    Transform* first = holder->GetChild(0);
    // The first group's active child decides for all four wheels: if that is child 2, each group
    // gives its child 2, and a group with fewer children gives null, which FixedUpdate skips. With
    // none active, child 0 is taken.
    for (int i = 0; i < first->childCount(); ++i)
        if (first->GetChild(i)->gameObject()->activeSelf()) {
            variant = i;
            break;
        }
    for (int k = 0; k < 4; ++k) {
        Transform* group = holder->GetChild(k);
        wheelPivots[static_cast<size_t>(k)] = variant < group->childCount() ? group->GetChild(variant) : nullptr;
    }
}

void Test::Ready() {
    StartCoroutine(Internal_Ready());
    PrefKeys::IsOffline.Delete();
}

Routine Test::Internal_Ready() {
    // Read before the wait and captured by value, so the condition holds no pointer to this car.
    const size_t needed = static_cast<size_t>(PlayersNeeded());
    co_await WaitUntil{[needed] { return FindObjectsOfType<Test>().size() >= needed; }};
    co_await WaitForSeconds{0.2f};
    CmdReady();
}

// ---------------------------------------------------------------- hooks

void Test::OnNameChange(std::string, std::string newValue) {
    // The owner wrote its own tag from its preference at start.
    if (!hasAuthority() && playerNameText) playerNameText->text = online::CleanText(newValue);
}

void Test::OnSetupLevel(int32_t, int32_t) {}

void Test::OnSetupMap(int32_t, int32_t) {
    if (!hasAuthority()) Debug::Log("HOOK SETUP MAP");
}

// ---------------------------------------------------------------- calls

void Test::CmdSetup(std::string name, std::string country, int32_t level, int32_t car, int32_t levelId,
                    int32_t mapIDSync) {
    if (Command<&Test::CmdSetup>(name, country, level, car, levelId, mapIDSync)) return;
    if (setupTaken_) return Debug::LogWarning("CmdSetup: " + this->name() + " is set up already; dropped");
    if (const std::string fault = SetupFault(level, car, levelId, mapIDSync); !fault.empty())
        return Debug::LogWarning("CmdSetup: dropped a set-up with " + fault);
    // Set only after the checks, so a refused set-up does not use up the one that is allowed.
    setupTaken_ = true;
    name = online::CleanText(name);
    country = CountryCodeManager::KnownCode(country);
    Debug::Log("PlayerName : " + name + " CountryName : " + country + " Level: " + std::to_string(level) +
               " CarID : " + std::to_string(car) + "MAP ID : " + std::to_string(mapIDSync));
    playerName = name;
    countryName = country;
    playerLevel = level;
    carId = car;
    LevelIDSync = levelId;
    MapIDSync = mapIDSync;
}

void Test::CmdReady() {
    if (Command<&Test::CmdReady>()) return;
    isReady = true;
}

void Test::CmdSend(std::string message) {
    if (Command<&Test::CmdSend>(message)) return;
    // Trimming first keeps leading blanks from using up the 120 characters; the later trim takes
    // off blanks the cut leaves at the end. An empty line leaves before the rate limit and costs
    // none of the allowance.
    const std::string line = online::CleanText(online::Trim(message), kMaxChatChars);
    if (online::Trim(line).empty()) return;
    if (!chatLimit_.Take(Time::realtimeSinceStartup))
        return Debug::LogWarning("CmdSend: " + name() + " sends too fast; dropped");
    RpcReceive(std::string(online::Trim(line)));
}

void Test::RpcReceive(std::string message) {
    if (ClientRpc<&Test::RpcReceive>(message)) return;
    OnMessage.Invoke(this, online::CleanText(message, kMaxChatChars));
}

void Test::CmdSetLightState(int32_t index, float intensity, float brightness) {
    if (Command<&Test::CmdSetLightState>(index, intensity, brightness)) return;
    const bool plausible = InRange(index, lights.size()) && std::isfinite(intensity) && std::isfinite(brightness) &&
                           intensity >= 0.f && intensity <= kMaxLightValue && brightness >= 0.f &&
                           brightness <= kMaxLightValue;
    // An empty light list has failed InRange by now, so the sizing below sets a burst above 0 and
    // is done once. With 4 lights and a 0.02 s step it gives 4 * 2 / 0.02 = 400 and a burst of 40.
    if (!plausible) return;
    // Each light once a physics step, with room for frames that hold two steps.
    if (lightLimit_.burst == 0.f)
        lightLimit_ = net::RateLimit(static_cast<float>(lights.size()) * 2.f / Time::fixedDeltaTime,
                                     static_cast<float>(lights.size()) * 10.f);
    if (!lightLimit_.Take(Time::realtimeSinceStartup)) return;
    RpcSetLightState(index, intensity, brightness);
}

void Test::RpcSetLightState(int32_t index, float intensity, float brightness) {
    if (ClientRpc<&Test::RpcSetLightState>(index, intensity, brightness)) return;
    (void)brightness;  // the flare keeps its own scale
    // The owner is the source of the value, so an older one coming back from the server must not
    // overwrite its light.
    if (hasAuthority() || !InRange(index, lights.size()) || !lights[static_cast<size_t>(index)]) return;
    if (!std::isfinite(intensity)) return;
    lights[static_cast<size_t>(index)]->intensity = intensity;
    if (index == 0) lastRecievedLightOneIntensity = intensity;
    if (index == 1) lastRecievedLightTwoIntensity = intensity;
}
