/*
 * Builds a level in the scene from its level file, or writes the scene out as such a file. Awake
 * picks one route from the stored preferences: test car, offline, free ride or online. The two
 * level routes read and check the file into `allLevelData`, then spawn its objects from a template
 * catalogue; WaitTillStart later uses that data and hands control to the player. Faults are thrown
 * as exceptions and logged at the edge of the step, so a failed load leaves a partly built scene,
 * not a crash.
 */
#include "levels/LevelLoader.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "levels/BarrierLogo.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/ContainerProps.hpp"
#include "levels/LevelManager.hpp"
#include "levels/LevelScript.hpp"
#include "levels/ModeManager.hpp"
#include "levels/ObstacleProps.hpp"
#include "levels/PropCar.hpp"
#include "levels/PropTables.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "online/NetworkBarrier.hpp"

using engine::Debug;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// A fault in a level file or in the scene that ends a guarded load. The message names the file
// and the fault so that a level designer can find it.
struct LoadFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Where(const std::string& file) { return file + ": "; }

// The template for one record; null for a kind that is not in the table (skipped, with a log line).
const GameObject* ChooseTemplate(const LevelElements* props, const LevelObject& o, size_t index,
                                 const std::string& file) {
    const std::string what = "object " + std::to_string(index) + " (" + o.objectType + ")";
    const LevelKind* kind = FindLevelKind(o.objectType);
    // An unknown kind costs only its own object, while the faults below end the whole load.
    if (!kind) {
        Debug::LogError(Where(file) + "object " + std::to_string(index) + " has unknown kind \"" + o.objectType +
                        "\"; skipped");
        return nullptr;
    }
    if (!props) throw LoadFault(Where(file) + "the scene's loader has no template catalogue");
    const GameObject* t = nullptr;
    // The kind holds a pointer to a catalogue member, so the same table serves whichever catalogue
    // is passed in, offline or online.
    if (kind->single) {
        t = (props->*(kind->single)).get();
    } else {
        const auto& list = props->*(kind->variants);
        // A list of 5 templates accepts ids 0 to 4, and an empty list refuses every id. Single
        // kinds never get here, so the -1 that SaveLevel gives them does no harm.
        if (o.id < 0 || o.id >= static_cast<int>(list.size()))
            throw LoadFault(Where(file) + what + " has id " + std::to_string(o.id) + ", outside 0.." +
                            std::to_string(static_cast<int>(list.size()) - 1));
        t = list[o.id].get();
    }
    // The slot exists in the catalogue but nothing was assigned to it.
    if (!t) throw LoadFault(Where(file) + "the catalogue has no template for " + what);
    return t;
}

// Leaves the scale as instantiated; LoadLevelOffline sets it afterwards from the record.
GameObject* Spawn(const GameObject* tmpl, const engine::Ref<Transform>& parent, const LevelObject& o) {
    GameObject* obj = engine::Instantiate(tmpl, parent.get());
    obj->transform()->SetPositionAndRotation(o.position, engine::Quaternion::Euler(o.rotation));
    return obj;
}

// What a level can mean: a countdown of at most a day, poses and scales within a city, and no
// more cars or objects than a parking lot can hold.
constexpr float kMaxTimer = 24.f * 60.f * 60.f;
constexpr float kMaxCoordinate = 100000.f;  // metres from the origin, and times a template's size
constexpr int kMaxTrafficCars = 64;
constexpr size_t kMaxLevelObjects = 4096;

// Stream formatting keeps messages short: 0.1 prints as "0.1", where std::to_string would give
// "0.100000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Coordinates and scales are bounded, with exactly 100000 still accepted. Rotations need only be
// finite, since angles repeat with each full turn. The separate finite test is needed for NaN,
// which compares false with everything and would pass the limit alone.
void CheckVector(const Vector3& v, const std::string& what, bool bounded, const std::string& file) {
    for (float c : {v.x, v.y, v.z})
        if (!std::isfinite(c) || (bounded && std::fabs(c) > kMaxCoordinate))
            throw LoadFault(Where(file) + what + " (" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) +
                            ") is outside what a level can hold");
}

// Values no level can mean are refused with the file, before anything is spawned from them.
void CheckLevelValues(const LevelLoaderDataJson& d, const std::string& file) {
    // Both ends are allowed: 0 and 86400 seconds pass. NaN is caught by the finite test, as
    // neither comparison would be true for it.
    if (!std::isfinite(d.timer) || d.timer < 0.f || d.timer > kMaxTimer)
        throw LoadFault(Where(file) + "timer " + Number(d.timer) + " is outside 0.." + Number(kMaxTimer) + " s");
    if (d.TrafficCars < 0 || d.TrafficCars > kMaxTrafficCars)
        throw LoadFault(Where(file) + "TrafficCars " + std::to_string(d.TrafficCars) + " is outside 0.." +
                        std::to_string(kMaxTrafficCars));
    if (d.levelObjects.size() > kMaxLevelObjects)
        throw LoadFault(Where(file) + "levelObjects holds " + std::to_string(d.levelObjects.size()) +
                        " objects, more than " + std::to_string(kMaxLevelObjects));
    CheckVector(d.startPosition, "startPosition", true, file);
    CheckVector(d.startRotation, "startRotation", false, file);
    CheckVector(d.opponentPosition, "opponentPosition", true, file);
    CheckVector(d.opponentRotation, "opponentRotation", false, file);
    // All objects are checked before the first is spawned, so a bad scale in the last record stops
    // the load early. Kinds and ids are not checked here; they surface in ChooseTemplate, when
    // earlier objects already stand.
    for (size_t i = 0; i < d.levelObjects.size(); ++i) {
        const LevelObject& o = d.levelObjects[i];
        const std::string what = "object " + std::to_string(i) + " (" + o.objectType + ") ";
        CheckVector(o.position, what + "position", true, file);
        CheckVector(o.rotation, what + "rotation", false, file);
        CheckVector(o.scale, what + "scale", true, file);
    }
}

// Reads and parses a level file; a missing, malformed or meaningless file is a fault of that file.
LevelLoaderDataJson ReadLevelFile(const std::string& file) {
    // The data is built in a local and returned only when it has passed the checks. A throw
    // therefore leaves the caller's `allLevelData` as it was.
    auto text = engine::Resources::LoadText(file);
    if (!text) throw LoadFault(Where(file) + "level file not found");
    LevelLoaderDataJson data;
    std::string error;
    if (!engine::FromJsonText(*text, data, &error)) throw LoadFault(Where(file) + "malformed level file: " + error);
    CheckLevelValues(data, file);
    return data;
}

void DestroyChildren(Transform* parent) {
    if (!parent) return;
    for (Transform* child : parent->children()) engine::Destroy(child->gameObject());
}

// Runs one load step; any fault ends it where it is, and what was done stays.
template <class F>
void Guarded(const std::string& file, F&& step) {
    try {
        // A LoadFault already names its file, so it is logged as it is; other exceptions get the
        // file put in front. The derived type must be caught first, or the general handler would
        // take both.
        step();
    } catch (const LoadFault& e) {
        Debug::LogError(e.what());
    } catch (const std::exception& e) {
        Debug::LogError(Where(file) + e.what());
    }
}

}  // namespace

std::string LevelLoader::LevelPath(int level) { return "Levels/Level " + std::to_string(level); }

void LevelLoader::Awake() {
    levelManager = GetComponent<LevelManager>();
    instance = this;
    // A scene manager assigned in the scene wins over the global one.
    if (!sceneManager) sceneManager = engine::VehicleSceneManager::Instance();

    // The test car and offline keys count by being present, whatever their value, while free ride
    // is judged by its value.
    const bool isTestCar = PrefKeys::IsTestCar.Has();
    Debug::Log(std::string("PELK isTestCar ") + (isTestCar ? "True" : "False"));
    if (isTestCar) return;

    // In DEVMODE the loader doubles as an exporter: with isLoadLevel off it saves the scene as a
    // level file and loads nothing. Otherwise the flag is forced on, so the value set in the scene
    // has no effect.
    if (DEVMODE) {
        if (sceneManager && sceneManager->activePlayerCanvas)
            if (auto* modes = sceneManager->activePlayerCanvas->GetComponent<ModeManager>()) modes->SetEnabled(false);
        if (!isLoadLevel) {
            SaveLevel();
            return;
        }
    } else {
        isLoadLevel = true;
    }

    // The order decides when several preferences are set: offline wins over free ride, and online
    // is what remains.
    if (PrefKeys::IsOffline.Has()) {
        Debug::Log("PELK HAS OFFLINE KEY ");
        LoadLevelOffline();
    } else if (PrefKeys::FreeRideMode.Get() != 0) {
        LoadFreeRide();
    } else {
        // Shown until WaitTillStart runs with IsOnline set, which hides it again.
        if (ConfiguringPlayer) ConfiguringPlayer->SetActive(true);
        levelID = PrefKeys::currentLevel.Get();
        LoadLevelOnline(levelID);
        Debug::Log("PELK LOAD SYNC LEVEL ----->>>>>>>>> " + std::to_string(levelID));
    }
}

void LevelLoader::LoadLevelOffline() {
    if (LevelManager::instance) LevelManager::instance->IsOfflineGame = true;
    const int level = PrefKeys::currentLevel.Get();
    Debug::Log("PELK LOAD LEVEL " + std::to_string(level));
    // Clears what stands under carParent, including the start and opponent markers SaveLevel
    // reads, before the player's car is put there. This happens outside the guarded step, so the
    // children are destroyed even when the level file turns out to be unreadable.
    DestroyChildren(carParent.get());
    Debug::Log("PLAYER CAR IS PELK -> " + (sceneManager ? sceneManager->gameObject()->name : std::string()));

    const std::string file = LevelPath(level);
    Guarded(file, [&] {
        // Must come first: the car's start pose, the traffic settings, the timer and the object
        // list are all taken from it.
        allLevelData = ReadLevelFile(file);

        const int carIndex = PrefKeys::LastSelectedCar.Get();
        // The index comes from a stored preference and may not fit the catalogue. The tests run
        // left to right, so `cars` is indexed only once the range is known to hold.
        if (!allowedCar || carIndex < 0 || carIndex >= static_cast<int>(allowedCar->cars.size()) ||
            !allowedCar->cars[carIndex].car)
            throw LoadFault(Where(file) + "car " + std::to_string(carIndex) + " is not in the car catalogue");
        GameObject* car = engine::Instantiate(allowedCar->cars[carIndex].car.get(), carParent.get());
        car->transform()->SetPositionAndRotation(allLevelData.startPosition,
                                                 engine::Quaternion::Euler(allLevelData.startRotation));
        HasTraffic = allLevelData.isHaveTraffic;
        TrafficCars = allLevelData.TrafficCars;

        auto* controller = car->GetComponent<engine::CarController>();
        if (!controller) throw LoadFault(Where(file) + "car " + std::to_string(carIndex) + " has no car controller");
        if (!sceneManager) throw LoadFault(Where(file) + "the scene has no vehicle scene manager");
        sceneManager->RegisterPlayer(controller);
        if (CarCamera) CarCamera->SetTarget(controller);

        // Both are needed: the timer and the controller go to the manager on this object, while
        // SetCarController is called on the global instance.
        if (!levelManager || !LevelManager::instance)
            throw LoadFault(Where(file) + "the loader's object has no LevelManager");
        levelManager->timer = allLevelData.timer;
        levelManager->carController = controller;
        LevelManager::instance->SetCarController(controller, true);

        sceneManager->SetActivePlayerCamera(CarCamera.get());
        // Set before the objects are spawned, so the flag tells that the car and the managers are
        // ready, not that every object was placed.
        LevelLoaded = true;

        if (HasTraffic && trafficStarter) {
            trafficStarter->SetEnabled(true);
            trafficStarter->InitTrafficNow(TrafficCars, car->transform());
            Debug::Log("CAR PLAYER OFFLINE" + car->name);
        }

        // A fault at object 5 leaves objects 0 to 4 and the car in place, and the rest are not
        // spawned. A null template only skips its own record.
        for (size_t i = 0; i < allLevelData.levelObjects.size(); ++i) {
            LevelObject& o = allLevelData.levelObjects[i];
            const GameObject* tmpl = ChooseTemplate(levelProps.get(), o, i, file);
            if (!tmpl) continue;
            // Tested inside the loop, so a level without objects loads in a scene that has no such
            // parent.
            if (!levelObjects) throw LoadFault(Where(file) + "the scene has no levelObjects parent");
            GameObject* obj = Spawn(tmpl, levelObjects, o);
            // A scale of exactly (0, 0, 0) is read as "not given" and becomes (1, 1, 1). It is
            // also written back to `allLevelData`, which is why the record is taken by non-const
            // reference. A scale with only some zero components is used as it stands.
            if (o.scale == Vector3::zero()) {
                o.scale = Vector3::one();
                obj->transform()->localScale = Vector3::one();
            } else {
                obj->transform()->localScale = o.scale;
            }
        }
    });
}

// Spawns the objects but no car, and only notes the traffic settings; WaitTillStart enables the
// traffic starter later.
void LevelLoader::LoadLevelOnline(int levelid) {
    const std::string file = LevelPath(levelid);
    Guarded(file, [&] {
        // Clearing comes before reading, so a bad file leaves the lot empty and does not keep the
        // previous level's objects.
        DestroyChildren(levelObjects.get());
        DestroyChildren(carParent.get());
        if (!LevelManager::instance) throw LoadFault(Where(file) + "the scene has no LevelManager");
        LevelManager::instance->IsOfflineGame = false;

        allLevelData = ReadLevelFile(file);
        HasTraffic = allLevelData.isHaveTraffic;
        TrafficCars = allLevelData.TrafficCars;
        LevelLoaded = true;

        for (size_t i = 0; i < allLevelData.levelObjects.size(); ++i) {
            const LevelObject& o = allLevelData.levelObjects[i];
            const GameObject* tmpl = ChooseTemplate(levelPropsOnline.get(), o, i, file);
            if (!tmpl) continue;
            if (!levelObjects) throw LoadFault(Where(file) + "the scene has no levelObjects parent");
            GameObject* obj = Spawn(tmpl, levelObjects, o);

            // Every peer spawns in file order, so numbering here gives the same ids everywhere.
            auto* trigger = obj->GetComponentInChildren<BarrierManagerNetwork>(true);
            // A ParkBarrier always counts as a barrier, a Container only when its template carries
            // a trigger. Starting from count n, the records Cone, ParkBarrier and Container with a
            // trigger give no number, n and n+1.
            const bool barrier = o.objectType == "ParkBarrier" || (o.objectType == "Container" && trigger);
            if (!barrier) continue;
            if (!networkBarrier) throw LoadFault(Where(file) + "the scene has no NetworkBarrier for its barriers");
            // Only a ParkBarrier can arrive here without a trigger, since a Container without one
            // was passed over above; hence the fixed kind in the message.
            if (!trigger)
                throw LoadFault(Where(file) + "object " + std::to_string(i) + " (ParkBarrier) has no barrier trigger");
            // The same number goes to the animator entry and to the trigger, and that is what ties
            // the two together. The count may move on only after both have it.
            networkBarrier->animators.push_back({barrierCount, obj->GetComponentInChildren<engine::Animator>(true)});
            trigger->id = barrierCount;
            ++barrierCount;
        }
        Debug::Log("LLEGA SPAWN OBJECTS");
    });
}

// Reads no level file, so "free ride" stands in for the file name in log messages.
void LevelLoader::LoadFreeRide() {
    if (trafficStarter) trafficStarter->SetEnabled(true);
    Guarded("free ride", [&] {
        DestroyChildren(levelObjects.get());
        if (!carParent) throw LoadFault("free ride: the scene has no carParent");
        // Removes the carParent object itself, where the level loads remove only its children.
        engine::Destroy(carParent->gameObject());
        if (!LevelManager::instance) throw LoadFault("free ride: the scene has no LevelManager");
        LevelManager::instance->IsOfflineGame = false;
        // Filled in by hand in place of a file, so that WaitTillStart finds traffic switched on
        // when it runs online.
        allLevelData.isHaveTraffic = true;
        allLevelData.TrafficCars = 15;
    });
}

// Runs the start sequence: the start animation object appears after 0.2 s and the player gets
// control 3 s later, at 3.2 s. The vehicle is looked up after the waits, so one registered in the
// meantime is the one released.
engine::Routine LevelLoader::WaitTillStart(bool IsOnline) {
    if (IsOnline) {
        if (ConfiguringPlayer) ConfiguringPlayer->SetActive(false);
        if (allLevelData.isHaveTraffic && trafficStarter) trafficStarter->SetEnabled(true);
    }
    co_await engine::WaitForSeconds{0.2f};
    if (animatorStart) animatorStart->SetActive(true);
    co_await engine::WaitForSeconds{3.f};
    // Online, the body is made non-kinematic before control is given, so physics can already move
    // the car when the first input arrives.
    if (IsOnline && sceneManager && sceneManager->activePlayerVehicle)
        if (auto* body = sceneManager->activePlayerVehicle->GetComponent<engine::Rigidbody>())
            body->SetKinematic(false);
    if (sceneManager && sceneManager->activePlayerVehicle) sceneManager->activePlayerVehicle->canControl = true;
    if (MusicController::Instance) MusicController::Instance->FadeInNewMusicPlayer(1, 0.3f, 0.001f);
}

void LevelLoader::ReturnToGarage() {
    // Stored before the fade is started, so the target scene is already set when FadeOut runs.
    PrefKeys::NextScene.Set("GarageScene");
    if (CanvasManager::instance) StartCoroutine(CanvasManager::instance->FadeOut(0, true));
    if (LevelScript* catalogue = LevelScript::Instance()) engine::Destroy(catalogue->gameObject());
}

// Reads the current level's file again and replaces the whole of `allLevelData`, not just the
// opponent's pose. If the read fails, the fault is logged and the position held before is
// returned.
Vector3 LevelLoader::GetOpponentPos() {
    const std::string file = LevelPath(PrefKeys::currentLevel.Get());
    Guarded(file, [&] { allLevelData = ReadLevelFile(file); });
    return allLevelData.opponentPosition;
}

// Rebuilds the level data from the scene: each child of levelObjects becomes a record, with its
// tag as the kind name. Any failure goes to the one handler at the end and is logged.
void LevelLoader::SaveLevel() {
    const std::string file = "Level " + std::to_string(levelID) + ".json";
    try {
        allLevelData = LevelLoaderDataJson{};
        allLevelData.timer = TargetTime;
        allLevelData.isHaveTraffic = HasTraffic;
        allLevelData.TrafficCars = TrafficCars;

        if (!levelObjects) throw LoadFault("SaveLevel " + file + ": the scene has no levelObjects");
        std::vector<LevelObject> objects;
        for (Transform* child : levelObjects->children()) {
            GameObject* go = child->gameObject();
            // The id starts at -1 and stays so for single kinds, whose id is not read on loading.
            LevelObject o(go->tag, -1, child->position(), child->eulerAngles(), child->localScale);
            // The component type is deduced from the member pointer: idOf(&PropCar::carID) looks
            // for a PropCar on the object and copies its carID, so 4 there gives id 4.
            auto idOf = [&]<class Holder>(int Holder::*field) {
                auto* holder = go->GetComponent<Holder>();
                if (!holder)
                    throw LoadFault("SaveLevel " + file + ": \"" + go->name + "\" is tagged " + go->tag +
                                    " but has no id holder");
                o.id = holder->*field;
            };
            // These tags are the variant kinds of FindLevelKind. A variant kind added there needs
            // a branch here too, or it is saved with id -1 and refused by ChooseTemplate on
            // loading.
            if (go->tag == "PropCar") idOf(&PropCar::carID);
            else if (go->tag == "BarrierLogo") idOf(&BarrierLogo::barrierID);
            else if (go->tag == "Container") idOf(&ContainerProps::containerID);
            else if (go->tag == "Tables") idOf(&PropTables::tableID);
            else if (go->tag == "ObstaclesProps") idOf(&ObstacleProps::obstacleID);
            if (o.scale == Vector3::zero()) o.scale = Vector3::one();
            objects.push_back(std::move(o));
        }

        // The order of the children carries the meaning: child 0 marks the player's start and
        // child 1 the opponent's. Further children are ignored.
        if (!carParent || carParent->childCount() < 2)
            throw LoadFault("SaveLevel " + file + ": carParent needs a start marker and an opponent marker");
        allLevelData.startPosition = carParent->GetChild(0)->position();
        allLevelData.startRotation = carParent->GetChild(0)->eulerAngles();
        allLevelData.opponentPosition = carParent->GetChild(1)->position();
        allLevelData.opponentRotation = carParent->GetChild(1)->eulerAngles();
        allLevelData.levelObjects = std::move(objects);
        const std::string text = engine::ToJsonText(allLevelData);

        // Refused before a path is built, since an empty folder would turn it into "/Level N.json"
        // at the root.
        if (pathToResources.empty()) throw LoadFault("SaveLevel " + file + ": no folder to save into");
        std::error_code ec;
        // This overload reports failure through `ec` and does not throw for it, so a folder that
        // cannot be made and a failed write share one message. A folder that already exists is no
        // error.
        std::filesystem::create_directories(pathToResources, ec);
        const std::string path = pathToResources + "/" + file;
        if (ec || !engine::WriteFileAtomically(path, text)) throw LoadFault("SaveLevel: cannot write " + path);
        Debug::Log("Saved");
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    }
}
