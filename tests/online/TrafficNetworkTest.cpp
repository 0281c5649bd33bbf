// The traffic online, on the library's in-process transport: the host's traffic cars and lights
// as a remote client receives them, and what a client does with what it receives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/NetworkStartPosition.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/traffic/TrafficCar.hpp"
#include "engine/traffic/TrafficIntersection.hpp"
#include "engine/traffic/TrafficLight.hpp"
#include "engine/traffic/TrafficWaypoints.hpp"
#include "engine/vehicle/CarController.hpp"
#include "levels/LevelLoader.hpp"
#include "online/NetworkCar.hpp"
#include "online/NetworkTrafficLight.hpp"
#include "online/Test.hpp"
#include "online/TrafficStarterAdditions.hpp"
#include "tests/net/NetTestSupport.hpp"
#include "tests/support/TestDataFolder.hpp"

using namespace engine;
using namespace engine::net;
using nettest::Bytes;
using nettest::FakeTransport;
using Lamp = NetworkTrafficLight::TrafficLightState;
using Group = NetworkCar::LightState;

namespace {

constexpr float dt = 1.f / 60.f;
// The first byte of a message tells its kind. Decode and the spawn checks branch on it.
constexpr uint8_t kSpawnMsg = 2, kRpcMsg = 5, kCommandMsg = 11;
// Call indexes in the order of each NetDescription.
constexpr uint8_t kCmdSendState = 0, kRpcRecieveState = 1, kRpcActivate = 2, kRpcDeactivate = 3;
// Call indexes count per component type, so 0 means a lamp here and CmdSendState on a car. Read an
// index together with the netId or the kind of message.
constexpr uint8_t kRpcReceiveLamp = 0;

// A lamp is a child object, and its active flag is the lit state that the tests read.
GameObject* Lamped(Transform* parent, const char* name, bool lit) {
    GameObject* lamp = GameObject::Create(name, parent);
    lamp->SetActive(lit);
    return lamp;
}

// A light of the city's kind: the package's light and its network twin on the same three lamps.
TrafficLight* NetLight(Transform* parent, const char* name, int group) {
    GameObject* go = GameObject::Create(name, parent);
    auto* light = go->AddComponent<TrafficLight>();
    light->group = group;
    // Group 0 starts green and any other group red, so the first turn belongs to the light made
    // with group 0.
    light->greenLight = Lamped(go->transform(), "Green", group == 0);
    light->yellowLight = Lamped(go->transform(), "Yellow", false);
    light->redLight = Lamped(go->transform(), "Red", group != 0);
    go->AddComponent<NetworkIdentity>();
    auto* net = go->AddComponent<NetworkTrafficLight>();
    // Both components point at the same objects. On the host a lamp switched by the package's
    // light is what the network twin reports, and on a client the twin's change shows on that same
    // lamp.
    net->greenLight = light->greenLight;
    net->redLight = light->redLight;
    net->yellowLight = light->yellowLight;
    return light;
}

void AddLightGroups(GameObject* car) {
    auto* lights = car->AddComponent<TrafficCarLights>();
    // The position in this array is the group number sent over the network: 0 is Front, 3 is Stop
    // and 5 is RightBlinkers. The tests use these bare numbers, so reordering the names changes
    // what they check.
    const char* names[TrafficCarLights::kGroups] = {"Front", "Reverse",      "Rear",
                                                    "Stop",  "LeftBlinkers", "RightBlinkers"};
    for (int i = 0; i < TrafficCarLights::kGroups; ++i) lights->groups[i] = Lamped(car->transform(), names[i], false);
}

// A car that the network knows: a traffic car of the online pool, or a player's car.
GameObject* NetCarTemplate(const char* name, bool ai) {
    GameObject* car = GameObject::CreateTemplate(name);
    car->layer = 9;
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    GameObject* body = GameObject::Create("Body", car->transform());
    auto* box = body->AddComponent<BoxCollider>();
    box->center = {0, 0.7f, 0};
    box->size = {1.8f, 0.8f, 4.2f};
    auto* cc = car->AddComponent<CarController>();
    // A traffic car takes its driving from outside the controller, from the TrafficCar added next.
    // A player's car gets no TrafficCar, and has the Test component instead.
    cc->externalController = ai;
    if (ai) car->AddComponent<TrafficCar>();
    AddLightGroups(car);
    // The asset id is the template's name. A spawn message names this id to have a client create
    // the car, so TrafficCopy must use the same text.
    car->AddComponent<NetworkIdentity>()->assetId = name;
    auto* net = car->AddComponent<NetworkCar>();
    net->rb = rb;
    net->playerCar = cc;
    net->isAI = ai;
    if (!ai) car->AddComponent<Test>();
    return car;
}

struct Templates {
    GameObject* traffic = nullptr;
    GameObject* player = nullptr;
};
// Shared between the two scene builders: BuildBoot fills it and BuildCity reads the traffic
// template for its pool, so the boot scene has to be built first. Each new boot overwrites both
// pointers.
Templates& T() {
    static Templates t;
    return t;
}

void BuildBoot(Scene&) {
    T().traffic = NetCarTemplate("NetTrafficCar", true);
    T().player = NetCarTemplate("NetPlayerCar", false);
    GameObject* go = GameObject::Create("NetworkManager");
    go->AddComponent<FakeTransport>();
    auto* m = go->AddComponent<NetworkManager>();
    // These names must match the entries of NetCityBuildList, since hosting or joining moves to
    // the online scene by name.
    m->onlineScene = "NetCity";
    m->offlineScene = "NetBoot";
    m->maxConnections = 6;
    m->playerSpawnMethod = PlayerSpawnMethod::RoundRobin;
    // The player's car is registered apart from the spawnable ones. The traffic car has to be in
    // spawnPrefabs for a client to make its copy from an asset id.
    m->playerPrefab = T().player;
    m->spawnPrefabs = {T().traffic};
}

// A street from the south and one from the west cross at the origin under two lights; cars
// appear on both streets, 40 to 100 m from the middle, and the players start 60 m south-west.
void BuildCity(Scene&) {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 m high and centred at -0.5, which puts the road surface at height 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {600, 1, 600};
    auto* signals = GameObject::Create("Junction")->AddComponent<TrafficIntersection>();
    TrafficLight* south = NetLight(signals->transform(), "S", 0);
    TrafficLight* west = NetLight(signals->transform(), "W", 1);
    signals->lights = {south, west};
    auto* g = GameObject::Create("Waypoints")->AddComponent<TrafficWaypoints>();
    const int j = g->AddJunction(signals);
    // Lays one street along dir, the way the cars travel. With dir {1, 0, 0} the spawn points lie
    // at x = -100, -80, -60 and -40, each linked to the next one nearer the middle.
    auto street = [&](Vector3 dir, TrafficLight* light) {
        int prev = -1;
        for (float at : {100.f, 80.f, 60.f, 40.f}) {
            const int w = g->Add(-dir * at);
            g->waypoints[static_cast<size_t>(w)].spawn = true;
            if (prev >= 0) g->Link(prev, w);
            prev = w;
        }
        // The entry is 12 m before the middle and the far side 13 m past it. They are not linked
        // directly: AddApproach joins them through the junction, under the street's light.
        const int entry = g->Add(-dir * 12.f);
        g->Link(prev, entry);
        const int across = g->Add(dir * 13.f);
        const int beyond = g->Add(dir * 250.f);
        g->Link(across, beyond);
        g->AddApproach(j, entry, light, {{across}});
    };
    street({1, 0, 0}, west);
    street({0, 0, 1}, south);
    // Comes after both streets, when the points, links and approaches are complete.
    g->Prepare();
    for (int i = 0; i < 2; ++i) {
        GameObject* s = GameObject::Create("Start" + std::to_string(i));
        // The starts are 4 m apart, at x = -45 and -49. The nearest spawn points, 40 m from the
        // middle, are about 45 m from the first start and so outside the 20 m minimum distance set
        // below.
        s->transform()->SetPosition({-45.f - 4.f * i, 0.3f, -45.f});
        s->AddComponent<NetworkStartPosition>();
    }
    auto pool = std::make_shared<TrafficVehiclePool>();
    pool->cars.emplace_back(T().traffic);
    auto* starter = GameObject::Create("TrafficStarter")->AddComponent<TrafficStarterAdditions>();
    starter->waypoints = g;
    // Both modes draw on one pool object with a single car template, so free ride and duel place
    // the same kind of car.
    starter->multiplayerVehiclePool = pool;
    starter->singleplayerVehiclePool = pool;
    starter->spawnMinDistance = 20.f;
    // The lamp test counts on these times: 4 s of green, then 2 s of yellow, puts the first red at
    // 6 s.
    starter->greenLightDuration = 4.f;
    starter->yellowLightDuration = 2.f;
}

// The order matters: Boot(0) builds the first entry, which creates the network manager and the
// templates that the city needs.
std::vector<SceneInfo> NetCityBuildList() { return {{"NetBoot", BuildBoot}, {"NetCity", BuildCity}}; }

// For kinds other than a remote call or a command, component and index stay 0 and args holds
// everything after the netId.
struct Call {
    uint8_t kind = 0;
    uint32_t netId = 0;
    uint8_t component = 0, index = 0;
    Bytes args;
};

Call Decode(const Bytes& b) {
    NetReader r(b);
    Call c;
    c.kind = r.ReadByte();
    c.netId = r.ReadUInt32();
    if (c.kind == kRpcMsg || c.kind == kCommandMsg) {
        c.component = r.ReadByte();
        c.index = r.ReadByte();
    }
    // Whatever the reader has not consumed is the arguments. For a lamp call those are the last
    // two bytes, the lamp's number and its on flag, so the copy starts two bytes before the end.
    c.args.assign(b.end() - static_cast<std::ptrdiff_t>(r.remaining()), b.end());
    return c;
}

// Writes the header in the order in which Decode reads it back. Without args the message ends
// after the index, as for a car being hidden.
Bytes CallMsg(uint8_t kind, uint32_t netId, uint8_t component, uint8_t index, const NetWriter& args = {}) {
    NetWriter w;
    w.WriteByte(kind);
    w.WriteUInt32(netId);
    w.WriteByte(component);
    w.WriteByte(index);
    w.WriteBytes(args.bytes().data(), args.size());
    return w.bytes();
}

// Light groups and traffic lamps share this layout: a number, then on or off. The number is not
// limited here, so a test can send a group that does not exist.
NetWriter StateArgs(uint8_t state, bool on) {
    NetWriter w;
    w.WriteByte(state);
    w.WriteBool(on);
    return w;
}

// Writes the values as they are, which lets the client tests send poses that are not numbers or
// not rotations.
NetWriter PoseArgs(Vector3 p, Quaternion q, float volume) {
    NetWriter w;
    w.WriteVector3(p);
    w.WriteQuaternion(q);
    w.WriteFloat(volume);
    return w;
}

class NetTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        // Layer collisions are global to the process, so they are reset before and after each
        // test. The fixed seed makes the random choices repeatable.
        Physics::ResetLayerCollisions();
        Random::InitState(5);
        // Has to be set before the engine boots and the starter picks its mode. The duel test sets
        // it to 0 and boots again.
        PrefKeys::FreeRideMode.Set(1);
        engine_ = std::make_unique<Engine>(NetCityBuildList());
        engine_->Boot(0);
        // The manager is created by the boot scene, so it can be looked up only after Boot(0).
        manager_ = NetworkManager::singleton.get();
        fake_ = manager_->GetComponent<FakeTransport>();
    }
    void TearDown() override { Physics::ResetLayerCollisions(); }
    TrafficStarterAdditions* starter() const { return FindObjectOfType<TrafficStarterAdditions>(true); }
    // Searches inactive objects too and returns null when no light has the name, so callers assert
    // the result first.
    NetworkTrafficLight* Light(const char* name) const {
        for (auto* l : FindObjectsOfType<NetworkTrafficLight>(true))
            if (l->gameObject()->name == name) return l;
        return nullptr;
    }

    // Members are destroyed in reverse order: the engine goes first, while the data folder and the
    // log capture still exist. Keep engine_ declared after them.
    TestDataFolder data_{"qm-net-traffic"};
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    NetworkManager* manager_ = nullptr;
    FakeTransport* fake_ = nullptr;
};

class HostTraffic : public NetTraffic {
protected:
    void SetUp() override {
        NetTraffic::SetUp();
        manager_->StartHost();
        // Gives the change to the city scene and the starter's first steps time to run before a
        // test looks at them.
        engine_->StepFrames(3, dt);
    }
    // Plays a remote client: it connects, sends its ready message, and one frame lets the host
    // answer. Afterwards the connection has a player's car of its own, which the tests find by
    // connection id.
    void Join(int conn = 1) {
        fake_->OnServerConnected(conn);
        const Bytes ready{10};
        fake_->OnServerDataReceived(conn, ready.data(), ready.size(), 0);
        engine_->StepFrames(1, dt);
    }
    // Decodes the remote calls sent to the client since its list was last cleared. Clear toClient
    // before the step under test, or older calls are counted too.
    std::vector<Call> Rpcs(int conn = 1) const {
        std::vector<Call> out;
        for (const Bytes& b : fake_->toClient[conn])
            if (!b.empty() && b[0] == kRpcMsg) out.push_back(Decode(b));
        return out;
    }
    // Being active is what tells a placed car from one waiting in the pool. The pointers are not
    // owned and the list is a snapshot, so take it again after the pool has moved cars.
    std::vector<GameObject*> Placed() const {
        std::vector<GameObject*> out;
        for (const auto& c : starter()->poolCars())
            if (c && c->activeSelf()) out.push_back(c.get());
        return out;
    }
};

}  // namespace

TEST_F(HostTraffic, FreeRideStartsFifteenCarsAroundTheFirstCarFoundAndSpawnsEachOnceItIsPlaced) {
    TrafficStarterAdditions* s = starter();
    ASSERT_TRUE(s->isMultiplayerMode);
    EXPECT_TRUE(s->IsFreeRide);
    EXPECT_TRUE(s->isPlayerSet);
    EXPECT_EQ(s->trafficLights.size(), 2u);
    ASSERT_TRUE(s->SinglePlayer);
    EXPECT_EQ(s->player.get(), s->SinglePlayer->transform());
    EXPECT_TRUE(log_.Contains("PLAYER SET TRUE"));
    EXPECT_TRUE(log_.Contains("INIT FREE RIDE"));
    ASSERT_TRUE(s->running());
    EXPECT_EQ(s->trafficCars(), 15);
    EXPECT_EQ(s->runPool(), s->multiplayerVehiclePool);
    ASSERT_FALSE(Placed().empty());
    // A placed car gets its netId through the frame that follows, so the comparison below needs
    // this step.
    engine_->StepFrames(1, dt);
    int neverPlaced = 0;
    for (const auto& c : s->poolCars()) {
        // A car that was never placed still sits at the origin, while the spawn points are at
        // least 40 m away from it. A car placed and then taken back keeps its netId and counts as
        // placed.
        const bool placedOnce = c->transform()->position() != Vector3::zero();
        neverPlaced += !placedOnce;
        EXPECT_EQ(c->GetComponent<NetworkIdentity>()->netId() != 0, placedOnce)
            << c->name << ": spawned once it is placed";
    }
    // Two streets with four spawn points each offer eight places for the fifteen cars.
    EXPECT_GT(neverPlaced, 0) << "the streets have room for fewer than fifteen";
    for (GameObject* car : Placed())
        EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic()) << "the host drives them";
}

TEST_F(HostTraffic, AJoiningClientGetsTheLampsAsTheyAreThenEveryChangeGreenFirst) {
    // At 3 s south is still in its 4 s of green, so the joiner has to receive green lit and the
    // other two dark.
    engine_->StepSeconds(3.f, dt);
    Join();
    NetworkTrafficLight* south = Light("S");
    NetworkTrafficLight* west = Light("W");
    ASSERT_TRUE(south && west);
    // The light's spawn carries its first state: green, red, yellow lit.
    bool sawSouth = false;
    for (const Bytes& b : fake_->toClient[1]) {
        if (b.empty() || b[0] != kSpawnMsg) continue;
        NetReader r(b);
        r.ReadByte();
        // Spawns of cars and of the other light arrive as well. The fields before the state are
        // then read just to move the reader on, so their order must match the message exactly.
        if (r.ReadUInt32() != south->netId()) continue;
        r.ReadByte();
        r.ReadUInt32();
        r.ReadString();
        r.ReadVector3();
        r.ReadQuaternion();
        ASSERT_EQ(r.ReadByte(), 1);  // one networked component
        // The length of the state that follows: three flags of one byte each.
        EXPECT_EQ(r.ReadUInt16(), 3);
        EXPECT_TRUE(r.ReadBool());   // green: south has its turn first
        EXPECT_FALSE(r.ReadBool());  // red
        EXPECT_FALSE(r.ReadBool());  // yellow
        EXPECT_TRUE(r.atEnd());
        sawSouth = true;
    }
    EXPECT_TRUE(sawSouth);

    // South turns yellow at 4 s and red at 6 s, west green at 7 s: one call per lamp that changes,
    // in the order green, red, yellow.
    fake_->toClient[1].clear();
    // Runs from about 3 s to about 8 s. That takes in the changes at 4, 6 and 7 s and stops before
    // west's green could end at about 11 s.
    engine_->StepSeconds(5.f, dt);
    std::vector<std::pair<uint32_t, std::pair<uint8_t, bool>>> lamps;
    for (const Call& c : Rpcs())
        if (c.netId == south->netId() || c.netId == west->netId()) {
            NetReader r(c.args);
            const uint8_t state = r.ReadByte();
            lamps.push_back({c.netId, {state, r.ReadBool()}});
        }
    using L = std::pair<uint32_t, std::pair<uint8_t, bool>>;
    // Six calls: south's green off and yellow on, south's red on and yellow off, then west's green
    // on and red off. The size is asserted because the entries are indexed next.
    ASSERT_EQ(lamps.size(), 6u);
    // Within one light's frame green comes before red before yellow.
    EXPECT_EQ(lamps[0], (L{south->netId(), {0, false}}));
    // Lamp numbers on the wire are 0 green, 1 red and 2 yellow, while a light reports them as
    // green, red, yellow. That is why red on (1) precedes yellow off (2) when south stops.
    EXPECT_EQ(lamps[1], (L{south->netId(), {2, true}}));
    EXPECT_EQ(lamps[2], (L{south->netId(), {1, true}}));
    EXPECT_EQ(lamps[3], (L{south->netId(), {2, false}}));
    EXPECT_EQ(lamps[4], (L{west->netId(), {0, true}}));
    EXPECT_EQ(lamps[5], (L{west->netId(), {1, false}}));
}

TEST_F(HostTraffic, ACarThePoolPlacesOrTakesBackIsShownOrHiddenOnEveryClientWithItsLights) {
    engine_->StepSeconds(1.f, dt);
    Join();
    TrafficStarterAdditions* s = starter();
    std::vector<GameObject*> placed = Placed();
    ASSERT_FALSE(placed.empty());
    // The joiner gets the lights of every placed car again (front and rear are on).
    auto* net = placed[0]->GetComponent<NetworkCar>();
    int lightsOfFirst = 0;
    // The netId has to match as well, since lights and other cars have calls in the same list.
    for (const Call& c : Rpcs())
        if (c.netId == net->netId() && c.index == kRpcRecieveState) ++lightsOfFirst;
    EXPECT_GE(lightsOfFirst, 2);
    // A car in the pool that the network knows (placed once, then taken back) is hidden on the joiner.
    int idleKnown = 0, hiddenAtJoin = 0;
    for (const auto& c : s->poolCars()) {
        const auto* n = c->GetComponent<NetworkCar>();
        // An idle car with netId 0 was never spawned, so the joiner has no copy to hide and no
        // call is expected for it.
        if (c->activeSelf() || n->netId() == 0) continue;
        ++idleKnown;
        for (const Call& call : Rpcs()) hiddenAtJoin += call.netId == n->netId() && call.index == kRpcDeactivate;
    }
    EXPECT_GT(idleKnown, 0) << "the start took back the cars near the player";
    // Equal totals mean one hide call for each idle car that the network knows. Without it the
    // joiner would see a parked car where the pool has none.
    EXPECT_EQ(hiddenAtJoin, idleKnown);

    // The players drive away: every car goes back into the pool and is hidden on the client.
    fake_->toClient[1].clear();
    // Moves the point that the pool measures from. From (-400, -400) both streets are hundreds of
    // metres away, so the pool takes its cars back.
    s->player->SetPosition({-400.f, 0.3f, -400.f});
    engine_->StepSeconds(0.5f, dt);
    EXPECT_TRUE(Placed().empty());
    int hidden = 0;
    for (const Call& c : Rpcs()) hidden += c.index == kRpcDeactivate;
    EXPECT_EQ(hidden, static_cast<int>(placed.size()));

    // Back: placed again, each shown at the pose the pool chose, with the pool's master volume.
    fake_->toClient[1].clear();
    s->player->SetPosition({-45.f, 0.3f, -45.f});
    engine_->StepSeconds(0.5f, dt);
    ASSERT_FALSE(Placed().empty());
    int shown = 0;
    for (const Call& c : Rpcs()) {
        // Light calls for the newly placed cars come in the same list and are passed over.
        if (c.index != kRpcActivate) continue;
        ++shown;
        NetReader r(c.args);
        const Vector3 p = r.ReadVector3();
        (void)r.ReadQuaternion();
        EXPECT_FLOAT_EQ(r.ReadFloat(), s->run().volume);
        EXPECT_TRUE(r.atEnd());
        // Distance from the player on the ground plane; height is left out.
        EXPECT_LT(std::hypot(p.x + 45.f, p.z + 45.f), 81.f);
    }
    EXPECT_EQ(shown, static_cast<int>(Placed().size()));
}

TEST_F(HostTraffic, TheHostShowsItsOwnCarsOnceAndPassesOnlyKnownLightGroupsOfAPlayersCar) {
    engine_->StepSeconds(1.f, dt);
    Join();
    GameObject* car = Placed().at(0);
    auto* net = car->GetComponent<NetworkCar>();
    engine_->StepSeconds(1.f, dt);
    const Vector3 driven = car->transform()->position();
    // The pool's own activation reaches the host's client too: the car stays where it drives.
    fake_->toClient[1].clear();
    // Called directly, as the pool would, with a pose near the middle that the car does not have.
    // If the host applied its own call, the car would jump there.
    net->ActivateVehicle({5, 0.3f, 5}, Quaternion::identity(), 1.f);
    EXPECT_EQ(car->transform()->position(), driven) << "activated once on the host";
    // No frame runs between clearing the list and this check, so the one message comes from the
    // call above.
    ASSERT_EQ(Rpcs().size(), 1u);
    EXPECT_EQ(Rpcs()[0].index, kRpcActivate) << "the client still hears of it";

    // A remote player's car: its own light groups go to everyone, an unknown group goes nowhere.
    NetworkCar* remote = nullptr;
    // Traffic cars are left out by isAI, and the host's own car by the connection id of the client
    // that joined.
    for (auto* n : FindObjectsOfType<NetworkCar>())
        if (!n->isAI && n->connectionToClient() && n->connectionToClient()->connectionId == 1) remote = n;
    ASSERT_TRUE(remote);
    fake_->toClient[1].clear();
    // Groups run from 0 to 5, so 9 names none. The host must drop the command and not pass it on
    // to the other clients.
    const Bytes unknown =
        CallMsg(kCommandMsg, remote->netId(), remote->componentIndex, kCmdSendState, StateArgs(9, true));
    fake_->OnServerDataReceived(1, unknown.data(), unknown.size(), 0);
    EXPECT_TRUE(Rpcs().empty());
    // The same command with group 3, the stop lights, does two things at once: it becomes a remote
    // call for the clients and switches the group on the host's copy.
    const Bytes stop = CallMsg(kCommandMsg, remote->netId(), remote->componentIndex, kCmdSendState, StateArgs(3, true));
    fake_->OnServerDataReceived(1, stop.data(), stop.size(), 0);
    ASSERT_EQ(Rpcs().size(), 1u);
    EXPECT_EQ(Rpcs()[0].index, kRpcRecieveState);
    EXPECT_TRUE(remote->vehicleLightComponent->Group(3)->activeSelf()) << "the host shows the remote car's stop lights";
    EXPECT_TRUE(remote->rb->isKinematic()) << "a remote player's car follows its owner";
}

TEST_F(HostTraffic, TheHostsOwnCarSendsItsLightGroupsAndIgnoresTheirEcho) {
    Join();
    NetworkCar* own = nullptr;
    // Authority marks the host's car: the joined client's car is in the scene too, but the host
    // does not control that one.
    for (auto* n : FindObjectsOfType<NetworkCar>())
        if (!n->isAI && n->hasAuthority()) own = n;
    ASSERT_TRUE(own);
    // Its groups switched by hand, not by its driver.
    own->vehicleLightComponent->SetEnabled(false);
    fake_->toClient[1].clear();
    own->vehicleLightComponent->Group(0)->SetActive(true);
    // The change is noticed by comparing with the state last sent, so it takes a frame to go out.
    engine_->StepFrames(1, dt);
    std::vector<Call> calls;
    for (const Call& c : Rpcs())
        if (c.netId == own->netId()) calls.push_back(c);
    ASSERT_EQ(calls.size(), 1u) << "CmdSendState on the host became one RpcRecieveState";
    EXPECT_EQ(calls[0].index, kRpcRecieveState);
    NetReader r(calls[0].args);
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_TRUE(r.ReadBool());
    // The remembered state follows what was sent, so an unchanged group is not sent again.
    EXPECT_TRUE(own->lastFrontLightSend);
    // Its echo (an off that crossed an on) changes nothing on the owner.
    own->RpcRecieveState(Group::Front, false);
    EXPECT_TRUE(own->vehicleLightComponent->Group(0)->activeSelf());
}

// A duel: the host's own car is found among the players, and the level's record decides.
TEST_F(NetTraffic, ADuelStartsTheLevelsCarsAroundTheHostsCarOnlyWhenTheLevelHasTraffic) {
    for (bool levelHasTraffic : {true, false}) {
        SCOPED_TRACE(levelHasTraffic);
        // The old engine is destroyed before the new one is made, and the log is cleared after
        // that, so messages from the earlier round cannot satisfy the checks below.
        engine_.reset();
        log_.Clear();
        PrefKeys::FreeRideMode.Set(0);
        engine_ = std::make_unique<Engine>(NetCityBuildList());
        engine_->Boot(0);
        // Uses the singleton because manager_ and fake_ still point into the engine that SetUp
        // made, which is gone by now.
        NetworkManager::singleton->StartHost();
        engine_->StepFrames(1, dt);
        auto* loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        // The level's record is filled in before another frame runs, so the starter cannot read it
        // half set.
        loader->allLevelData.isHaveTraffic = levelHasTraffic;
        loader->allLevelData.TrafficCars = 4;
        engine_->StepFrames(3, dt);
        TrafficStarterAdditions* s = starter();
        ASSERT_TRUE(s->isMultiplayerMode);
        EXPECT_FALSE(s->IsFreeRide);
        EXPECT_TRUE(s->isPlayerSet);
        ASSERT_FALSE(s->players.empty());
        EXPECT_TRUE(log_.Contains("PLAYER 0 FOUND " + s->players[0]->gameObject()->name));
        EXPECT_EQ(s->player.get(), s->players[0]->transform());
        EXPECT_TRUE(log_.Contains("PLAYER SET TRUE"));
        EXPECT_FALSE(log_.Contains("PLAYER SETTED")) << "one car listed so far";
        EXPECT_EQ(s->running(), levelHasTraffic);
        // The checks after this describe a running traffic, which a level without traffic does not
        // have.
        if (!levelHasTraffic) continue;
        // The count comes from the level's record, 4 here, and not from the fifteen of free ride.
        EXPECT_EQ(s->trafficCars(), 4);
        EXPECT_FLOAT_EQ(s->run().volume, TrafficStarterAdditions::kDuelMasterVolume);
        ASSERT_EQ(s->centres().size(), 1u);
        EXPECT_EQ(s->centres()[0].get(), s->players[0]->transform());
    }
}

class ClientTraffic : public NetTraffic {
protected:
    void SetUp() override {
        NetTraffic::SetUp();
        manager_->networkAddress = "room-1";
        manager_->StartClient();
        // The transport has to count as up before the connected callback runs. The scene message
        // then moves the client to the city, and two frames let it load.
        fake_->clientUp = true;
        fake_->OnClientConnected();
        NetWriter scene;
        scene.WriteByte(1);
        scene.WriteString(std::string_view("NetCity"));
        Feed(scene.bytes());
        engine_->StepFrames(2, dt);
    }
    // Delivers the bytes as if the server had sent them. They are handled during the call, so a
    // test can check the result without stepping a frame.
    void Feed(const Bytes& b) { fake_->OnClientDataReceived(b.data(), b.size(), 0); }
    // Writes a spawn in the field order that the host's lamp test reads. An object already in the
    // scene is named by sceneId with an empty asset; one to be created has sceneId 0 and an asset
    // id.
    Bytes Spawn(uint32_t netId, uint32_t sceneId, const std::string& asset, Vector3 at, const NetWriter& state) {
        NetWriter w;
        w.WriteByte(kSpawnMsg);
        w.WriteUInt32(netId);
        w.WriteByte(0);
        w.WriteUInt32(sceneId);
        w.WriteString(std::string_view(asset));
        w.WriteVector3(at);
        w.WriteQuaternion({});
        w.WriteByte(1);
        // The length goes before the state, so a component with nothing to say still writes a 0
        // here.
        w.WriteUInt16(static_cast<uint16_t>(state.size()));
        w.WriteBytes(state.bytes().data(), state.size());
        return w.bytes();
    }
    // Spawns a traffic car from its template with an empty first state. Returns null if the client
    // did not register the id, so assert the result.
    GameObject* TrafficCopy(uint32_t netId) {
        Feed(Spawn(netId, 0, "NetTrafficCar", {20, 0.3f, 0}, NetWriter{}));
        engine_->StepFrames(1, dt);
        NetworkIdentity* id = NetworkClient::FindSpawned(netId);
        return id ? id->gameObject() : nullptr;
    }
};

TEST_F(ClientTraffic, ALateJoinerSeesTheLampsOfTheFirstStateAndThenEachChange) {
    NetworkTrafficLight* west = Light("W");
    ASSERT_TRUE(west);
    EXPECT_FALSE(starter()->running()) << "a client never starts the traffic";
    EXPECT_TRUE(west->gameObject()->activeSelf()) << "the starter switched the light on";
    NetWriter first;
    first.WriteBool(false);
    first.WriteBool(false);
    first.WriteBool(true);  // yellow lit
    // The sceneId ties the message to the light that the city scene already holds, and from then
    // on netId 7 reaches it.
    Feed(Spawn(7, west->GetComponent<NetworkIdentity>()->sceneId, "", west->transform()->position(), first));
    EXPECT_FALSE(west->greenLight->activeSelf());
    EXPECT_FALSE(west->redLight->activeSelf());
    EXPECT_TRUE(west->yellowLight->activeSelf());
    // Lamp 1 is red and 2 is yellow. The light goes from yellow to red through two separate calls,
    // since one call carries one lamp.
    Feed(CallMsg(kRpcMsg, 7, 0, kRpcReceiveLamp, StateArgs(1, true)));
    Feed(CallMsg(kRpcMsg, 7, 0, kRpcReceiveLamp, StateArgs(2, false)));
    EXPECT_TRUE(west->redLight->activeSelf());
    EXPECT_FALSE(west->yellowLight->activeSelf());
    // Ten seconds is longer than the 4 s green and 2 s yellow together, so a light running its own
    // cycle here would have changed by then.
    engine_->StepSeconds(10.f, dt);
    EXPECT_TRUE(west->redLight->activeSelf()) << "nothing here switches it";
}

TEST_F(ClientTraffic, TrafficCopiesAreKinematicAndFollowOnlyTheServersWordWhateverItSays) {
    GameObject* car = TrafficCopy(40);
    ASSERT_TRUE(car);
    auto* net = car->GetComponent<NetworkCar>();
    EXPECT_TRUE(net->rb->isKinematic());
    EXPECT_FALSE(net->rb->useGravity());
    EXPECT_FALSE(net->vehicleLightComponent->enabled()) << "its lights change only by the server's word";
    const uint8_t comp = net->componentIndex;

    // The cases run in order on one car and their effects add up: frontOn is what group 0 must
    // show after each call, so the unknown group 9 has to leave it on from the case before.
    struct Case {
        const char* what;
        uint8_t group;
        bool on;
        bool frontOn;
    } groups[] = {{"front on", 0, true, true},
                  {"an unknown group", 9, false, true},
                  {"the last group", 5, true, true},
                  {"front off", 0, false, false}};
    for (const Case& c : groups) {
        Feed(CallMsg(kRpcMsg, 40, comp, kRpcRecieveState, StateArgs(c.group, c.on)));
        EXPECT_EQ(net->vehicleLightComponent->Group(0)->activeSelf(), c.frontOn) << c.what;
    }
    EXPECT_TRUE(net->vehicleLightComponent->Group(5)->activeSelf());
    EXPECT_TRUE(log_.Contains("RpcRecieveState: no light group 9"));

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The car is hidden first, so that a refused pose can be seen: if it were accepted, the car
    // would become active.
    Feed(CallMsg(kRpcMsg, 40, comp, kRpcDeactivate));
    EXPECT_FALSE(car->activeSelf());
    struct Pose {
        const char* what;
        Vector3 p;
        Quaternion q;
        // In each case one value is unusable and the others are fine, so a refusal can be traced
        // to that value. 1e30 is a finite number, so a check for infinities alone would let it
        // through.
        float volume;
    } refused[] = {{"a position that is not a number", {nan, 0, 0}, {}, 1.f},
                   {"an endless position", {0, inf, 0}, {}, 1.f},
                   {"a rotation that is not a number", {1, 0, 1}, {0, nan, 0, 1}, 1.f},
                   {"no rotation at all", {1, 0, 1}, {0, 0, 0, 0}, 1.f},
                   {"a rotation five times too long", {1, 0, 1}, {0, 0, 0, 5}, 1.f},
                   {"a position far off any map", {1e30f, 0, 1}, {}, 1.f},
                   {"a volume that is not a number", {1, 0, 1}, {}, nan}};
    for (const Pose& c : refused) {
        Feed(CallMsg(kRpcMsg, 40, comp, kRpcActivate, PoseArgs(c.p, c.q, c.volume)));
        EXPECT_FALSE(car->activeSelf()) << c.what;
    }
    // A good pose after the refused ones shows that they did not leave the car stuck. The volume
    // goes on to the TrafficCar of the copy.
    Feed(CallMsg(kRpcMsg, 40, comp, kRpcActivate, PoseArgs({30, 0.3f, -2}, Quaternion::Euler(0, 90, 0), 0.6f)));
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(car->transform()->position(), (Vector3{30, 0.3f, -2}));
    EXPECT_FLOAT_EQ(car->GetComponent<TrafficCar>()->masterVolume, 0.6f);
    engine_->StepSeconds(2.f, dt);
    // The exact position, with its height of 0.3, holds because the copy is kinematic and without
    // gravity.
    EXPECT_EQ(car->transform()->position(), (Vector3{30, 0.3f, -2})) << "nothing drives or drops it here";
}
