/*
 * Handles a single car request per scene. Update on the owning peer waits until the scene is ready
 * and sends CmdSpawnCar; the server checks the index, gets a pose from PoseOfCar, makes and spawns
 * the car, and answers with TargetSpawnCar. In the networked methods the first line passes the
 * call on and returns when the work belongs to another peer, so the rest is the receiver's part.
 * Two flags hold repeats back: registered where the request starts and carSpawned_ where it is
 * served. PoseOfCar also settles who is first player and sends the room's mode.
 */
#include "online/ClientInstance.hpp"

#include <stdexcept>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/core/Scene.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "levels/LevelLoader.hpp"
#include "online/GameManager.hpp"

using namespace engine;
namespace net = engine::net;

namespace {

constexpr float kLobbyHeading = 245.8f;

bool InLobby() {
    const Scene* scene = SceneManager::GetActiveScene();
    return scene && scene->name() == "VsCarsScene";
}

}  // namespace

ClientInstance* ClientInstance::LocalPlayer() {
    net::NetworkIdentity* id = net::NetworkClient::localPlayer();
    return id ? id->GetComponent<ClientInstance>() : nullptr;
}

// Walks the network ids the connection owns and returns the first spawned object that has a
// CarController; ids no longer spawned and objects without a controller are passed over. The win
// claim and the barrier check both rest on this lookup.
CarController* ClientInstance::CarOf(const net::NetworkConnection& conn) {
    for (uint32_t netId : conn.owned)
        if (net::NetworkIdentity* id = net::NetworkServer::FindSpawned(netId))
            if (auto* car = id->GetComponent<CarController>()) return car;
    return nullptr;
}

const net::NetClass& ClientInstance::NetDescription() const {
    // A function-local static, so the table is built at the first call and then shared by every
    // instance.
    static const net::NetClass cls = net::NetClass::Of<ClientInstance>("ClientInstance")
                                         .Command<&ClientInstance::CmdSpawnCar>("CmdSpawnCar")
                                         .Rpc<&ClientInstance::RpcSetupPlayer>("RpcSetupPlayer")
                                         .Target<&ClientInstance::TargetSpawnCar>("TargetSpawnCar");
    return cls;
}

void ClientInstance::Start() { IsVsCarScene = InLobby(); }

// Without a catalogue the stored index goes out unchecked, and the server's own test in
// CmdSpawnCar decides. With five cars listed, a stored 4 is kept while 5 or -1 turns into 0.
int32_t ClientInstance::ChosenCar() const {
    const int chosen = PrefKeys::LastSelectedCar.Get();
    const AllowedCarOnline* list = allowedCarList ? allowedCarList.get() : AllowedCarOnline::Instance();
    if (!list || (chosen >= 0 && static_cast<size_t>(chosen) < list->cars.size())) return chosen;
    Debug::LogWarning("Car " + std::to_string(chosen) + " is not in the online catalogue; car 0 is asked for");
    return 0;
}

void ClientInstance::Update() {
    if (registered || !hasAuthority()) return;
    // PoseOfCar gives no pose outside the lobby without a match manager and a level loader, and
    // the request is sent only once, so the owner waits here until its own scene has both.
    if (!IsVsCarScene && !(GameManager::Singleton && LevelLoader::instance)) return;
    CmdSpawnCar(ChosenCar());
    registered = true;
}

bool ClientInstance::PoseOfCar(Vector3& position, Vector3& euler) {
    net::NetworkManager* manager = net::NetworkManager::singleton.get();
    // A request may come before this copy's first frame.
    IsVsCarScene = InLobby();
    if (IsVsCarScene) {
        const size_t connections = net::NetworkServer::connections().size();
        try {
            // The connection count at the time of the request picks the start point. With one
            // connection the car gets the first point and heading 245.8; with two it gets the
            // second point and -245.8, the same direction as 114.2.
            if (connections == 1 && manager) {
                position = manager->GetFirstStartPosition()->position();
                euler = {0.f, kLobbyHeading, 0.f};
            } else if (connections == 2 && manager) {
                position = manager->GetSecondStartPosition()->position();
                euler = {0.f, -kLobbyHeading, 0.f};
            }
        } catch (const std::out_of_range&) {
            Debug::LogError("The lobby has fewer than two start points");
        }
        return true;
    }
    GameManager* match = GameManager::Singleton.get();
    LevelLoader* loader = LevelLoader::instance.get();
    if (!match || !loader) return false;
    const bool freeRide = PrefKeys::FreeRideMode.Get() == 1;
    // Filled only while empty, so the first player to get this far keeps the place. Later requests
    // compare their network id with it and take the opponent's pose.
    if (!match->firstPlayer) match->firstPlayer = this;
    firstPlayer = match->firstPlayer->netId() == netId();
    const LevelLoaderDataJson& level = loader->allLevelData;
    position = firstPlayer ? level.startPosition : level.opponentPosition;
    euler = firstPlayer ? level.startRotation : level.opponentRotation;
    Debug::Log((firstPlayer ? "1ST PLAYER POS " : "2ND PLAYER POS ") + FormatVector(position));
    // Free ride replaces the level's pose chosen above, but the first-player choice made there
    // stands.
    if (freeRide) {
        Transform* start = manager ? manager->GetStartPosition() : nullptr;
        if (!start) {
            Debug::LogError("Free ride needs a start point; no car is spawned");
            return false;
        }
        position = start->position();
        euler = start->eulerAngles();
    }
    // Sent only after a pose has been found; a request turned down above tells the peers nothing.
    // Both values come from the server's stored settings, not from the asking client.
    RpcSetupPlayer(PrefKeys::currentLevel.Get(), freeRide);
    return true;
}

void ClientInstance::CmdSpawnCar(int32_t id) {
    if (Command<&ClientInstance::CmdSpawnCar>(id)) return;
    // carSpawned_ is set only once the car object exists, so a request that ended without a pose
    // does not use up the connection's one car.
    if (carSpawned_) return Debug::LogWarning("CmdSpawnCar: " + name() + " has its car in this scene already; dropped");
    const AllowedCarOnline* list = allowedCarList ? allowedCarList.get() : AllowedCarOnline::Instance();
    // The index comes from a client, so it is tested against 0 and the list's size before it is
    // used to read an entry. An entry without a car object is refused as well.
    if (!list || id < 0 || static_cast<size_t>(id) >= list->cars.size() || !list->cars[static_cast<size_t>(id)].car)
        return Debug::LogWarning("CmdSpawnCar: car " + std::to_string(id) + " is not in the online catalogue; dropped");
    if (!GameManager::Singleton) Debug::Log("GAME MANAGER IS NULL");
    Vector3 position, euler;
    if (!PoseOfCar(position, euler)) return;
    GameObject* car = Instantiate(list->cars[static_cast<size_t>(id)].car.get(), position, Quaternion::Euler(euler));
    if (!car) return;
    Debug::Log("PLAYER POS " + FormatVector(position));
    carSpawned_ = true;
    net::NetworkServer::Spawn(car, connectionToClient());
    // Follows Spawn because the message refers to the car as a networked object, which the owner
    // can find only once it has been spawned there.
    TargetSpawnCar(car);
}

void ClientInstance::RpcSetupPlayer(int32_t levelId, bool freeRideMode) {
    if (ClientRpc<&ClientInstance::RpcSetupPlayer>(levelId, freeRideMode)) return;
    (void)levelId;
    if (!net::NetworkClient::isHost()) freeMode = freeRideMode;
}

void ClientInstance::TargetSpawnCar(GameObject* car) {
    if (TargetRpc<&ClientInstance::TargetSpawnCar>(car)) return;
    if (!car) return Debug::LogWarning("TargetSpawnCar: the car is not known here");
    carController = car->GetComponent<CarController>();
    // Forces and gravity do not move a kinematic body, so the owner's car stays at its spawn pose
    // as long as this flag is set.
    if (auto* body = car->GetComponent<Rigidbody>()) body->SetKinematic(true);
}
