// An online duel hosted by the real game in this process, the other peer played by the test:
// spawning, the result, the replicated look and the barriers, and what the server does with
// commands that no honest peer sends.
#include "tests/online/MatchFixture.hpp"

#include <cmath>
#include <limits>
#include <sstream>

#include "app/runner/ShowMap.hpp"
#include "core/PlayerProfile.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/NetworkTransform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/PlateHandler.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelManager.hpp"
#include "levels/ParkingTarget.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "online/Chat.hpp"
#include "online/GameManager.hpp"
#include "online/NetworkBarrier.hpp"
#include "online/NetworkCustomize.hpp"
#include "online/PreScene.hpp"

using namespace engine;
using engine::net::NetReader;
using engine::net::NetWriter;

namespace {

NetWriter UInt(uint32_t v) {
    NetWriter w;
    w.WriteUInt32(v);
    return w;
}

NetWriter Str(std::string_view s) {
    NetWriter w;
    w.WriteString(s);
    return w;
}

// Bytes that are no UTF-8 at all, as a string on the wire.
NetWriter BadUtf8() {
    NetWriter w;
    const uint8_t bytes[] = {0xFF, 0xFE, 0xC0};
    // The length ahead of the bytes is their count plus one, here 4 for three bytes. With a wrong
    // length the message could be dropped for its framing, and the check of the text itself would
    // go untested.
    w.WriteUInt16(sizeof bytes + 1);
    w.WriteBytes(bytes, sizeof bytes);
    return w;
}

// The order of the writes is the order in which CmdSetup reads its arguments; swapping two
// integers would still decode, but into the wrong fields.
NetWriter SetupArgs(std::string_view name, std::string_view country, int rank, int car, int level, int map) {
    NetWriter w;
    w.WriteString(name);
    w.WriteString(country);
    w.WriteInt32(rank);
    w.WriteInt32(car);
    w.WriteInt32(level);
    w.WriteInt32(map);
    return w;
}

NetWriter LightArgs(int32_t index, float intensity, float brightness) {
    NetWriter w;
    w.WriteInt32(index);
    w.WriteFloat(intensity);
    w.WriteFloat(brightness);
    return w;
}

NetWriter Look(const CarState& s) {
    NetWriter w;
    NetWrite(w, s);
    return w;
}

NetWriter Barrier(int32_t id, bool open) {
    NetWriter w;
    w.WriteInt32(id);
    w.WriteBool(open);
    return w;
}

// `children` is the number of child rotations sent along, one for each wheel. The cars here take
// 4; another count makes the server drop the pose.
NetWriter Pose(Vector3 p, Quaternion q, size_t children) {
    NetWriter w;
    NetWrite(w, net::PoseSnapshot{p, q, std::vector<Quaternion>(children)});
    return w;
}

// Reads the leading id of a recorded call, such as the winner in RpcWin or the new car in
// TargetSpawnCar.
uint32_t FirstUInt(const WireCall& c) {
    NetReader r(c.args);
    return r.ReadUInt32();
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// Adds the steps that the duel tests share: getting both cars into the running map, putting a car
// into the spot and reading the announced wins. Match() and Hud() go through singletons, so they
// are usable only while the map is loaded.
class Duel : public MatchFixture {
protected:
    /// Hosts the map with the other peer in it, its car spawned, and waits until the host's car
    /// has control (both cars are there: registration, then the start routine).
    void BothInTheMap(int32_t remoteCar = 1) {
        Host();
        JoinRemote();
        RemoteAsksForCar(remoteCar);
        ASSERT_TRUE(Car(true) && Car(false));
        // Both cars are held still until the start routine ends, so the time must cover the whole
        // routine; tests that move cars or claim a win begin after it.
        Seconds(9.f);
        ASSERT_TRUE(Car(true)->carController->canControl) << "the start routine gave the host's car control";
    }
    GameManager& Match() { return *GameManager::Singleton; }
    std::vector<WireCall> Wins() { return SentToRemote(Match(), "RpcWin"); }
    /// Puts a car into the level's spot, stopped and in neutral.
    void IntoTheSpot(::Test& car) {
        // Moves this process's copy of the car, which is the copy the server judges a claim by.
        // For the guest's car that stands in for a pose sent over the wire.
        ParkingTarget* spot = FindObjectOfType<ParkingTarget>();
        ASSERT_TRUE(spot);
        // The 0.6 lifts the car from the spot's origin to the height that the start poses use as
        // well.
        car.transform()->SetPositionAndRotation(spot->transform()->position() + Vector3{0.f, 0.6f, 0.f},
                                                spot->transform()->rotation());
        // Any speed left from before would carry the car on, and it would no longer count as
        // parked.
        if (auto* body = car.GetComponent<Rigidbody>()) body->SetVelocity({});
        car.carController->NGear = true;
    }
    CanvasManager& Hud() { return *CanvasManager::instance; }
};

TEST_F(Duel, EachPlayerGetsOneCarOfTheCatalogueAtItsPoseOfTheLevel) {
    // A stored car the online catalogue does not hold: the host asks for car 0 instead.
    Host("Harbour", 4, 1, "Harbour", [] { PrefKeys::LastSelectedCar.Set(9); });
    ::Test* own = Car(true);
    // The stored car 9 was replaced before the request went out, so the host still gets a car and
    // the log names both numbers.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetComponent<CarCustomize>()->CarID, 0);
    EXPECT_TRUE(log_.Contains("Car 9 is not in the online catalogue; car 0 is asked for"));
    EXPECT_TRUE(log_.Contains("1ST PLAYER POS (14.00, 0.60, 8.00)"));
    EXPECT_TRUE(own->GetComponent<Rigidbody>()->isKinematic()) << "held until the start routine";
    EXPECT_EQ(HostPlayer()->carController.get(), own->carController.get());

    JoinRemote();
    // One index past the catalogue and one negative: each is dropped with its own log line, hence
    // the count of 2, and neither leaves a car behind. The refusals do not use up the guest's one
    // car, as the valid request after them shows.
    for (int bad : {99, -1}) RemoteAsksForCar(bad);
    EXPECT_EQ(log_.Count("is not in the online catalogue; dropped"), 2);
    EXPECT_FALSE(Car(false));
    RemoteAsksForCar(1);
    ::Test* theirs = Car(false);
    ASSERT_TRUE(theirs);
    EXPECT_TRUE(log_.Contains("2ND PLAYER POS (18.00, 0.60, 8.00)"));
    EXPECT_EQ(theirs->GetComponent<CarCustomize>()->CarID, 1);
    // The guest learns which object is its car from this call, so the id in it must be that of the
    // car just spawned.
    const auto told = SentToRemote(*RemotePlayer(), "TargetSpawnCar");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(FirstUInt(told[0]), theirs->netId());

    // The index is valid this time, so the refusal can come only from the guest already having a
    // car; the total stays at two.
    RemoteAsksForCar(0);
    EXPECT_TRUE(log_.Contains("has its car in this scene already"));
    EXPECT_EQ(FindObjectsOfType<::Test>().size(), 2u);
}

TEST_F(Duel, TheLobbyPutsTheHostAtTheFirstStartPointAndTheGuestAtTheSecond) {
    Host("VsCarsScene");
    JoinRemote();
    RemoteAsksForCar(0);
    ASSERT_TRUE(Car(true) && Car(false));
    EXPECT_EQ(Car(true)->transform()->position(), (Vector3{-3.f, 0.6f, 0.f}));
    // The two start points mirror each other: x is -3 and 3, and the yaw is 245.8 against 360 -
    // 245.8 = 114.2 degrees. Yaw is compared with a tolerance because it is worked back out of a
    // rotation.
    EXPECT_NEAR(Car(true)->transform()->eulerAngles().y, 245.8f, 0.01f);
    EXPECT_EQ(Car(false)->transform()->position(), (Vector3{3.f, 0.6f, 0.f}));
    EXPECT_NEAR(Car(false)->transform()->eulerAngles().y, 360.f - 245.8f, 0.01f);
    EXPECT_TRUE(log_.Contains("GAME MANAGER IS NULL")) << "the lobby holds no match";
    // The kit has no player's car here; the map is drawn round this peer's own car.
    std::ostringstream map;
    runner::PrintMap(map, 24.f);
    EXPECT_NE(map.str().find("around the car at (-3.0, 0.0), north up"), std::string::npos) << map.str();
    EXPECT_NE(map.str().find("c other cars"), std::string::npos) << "the guest's car beside it\n" << map.str();
    // Longer than the 9 s after which a car in the map has control, so a start routine wrongly
    // running in the lobby would have shown itself by now.
    Seconds(10.f);
    EXPECT_FALSE(Car(true)->registered) << "in the lobby the car stays put";
    EXPECT_FALSE(Car(true)->isReady) << "the lobby waits for the ready buttons";
}

TEST_F(Duel, AForgedAndRepeatedWinClaimGivesOneRpcWinNamingTheSender) {
    BothInTheMap();
    // With the car really in the spot, the claims below cannot be refused for its position; what
    // is left to test is whose name is used and how many wins go out.
    IntoTheSpot(*Car(false));
    const uint32_t host = HostPlayer()->netId(), guest = RemotePlayer()->netId();
    // The id in the command is not believed: the winner is worked out from the connection that
    // sent it, and the false name is only logged.
    SendCommand(Match(), "CmdWin", UInt(host));  // names the host
    SendCommand(Match(), "CmdWin", UInt(guest));
    const auto wins = Wins();
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(FirstUInt(wins[0]), guest);
    EXPECT_TRUE(log_.Contains("named player " + std::to_string(host)));

    // The host lost: "FAILED", the waiting panel, and 10 s later the garage.
    EXPECT_EQ(Hud().LostTextReason->text, "FAILED");
    EXPECT_TRUE(Hud().WaitForOpponent->activeSelf());
    EXPECT_EQ(PlayerProfile::GetFailedParks(), 1);
    // Covers the 10 s wait and the change of scene after it.
    Seconds(13.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
    EXPECT_FALSE(net::NetworkServer::active());
}

TEST_F(Duel, ALosingHostNeedNotWaitItsTenSecondsToLeave) {
    BothInTheMap();
    IntoTheSpot(*Car(false));
    SendCommand(Match(), "CmdWin", UInt(RemotePlayer()->netId()));
    ASSERT_TRUE(Hud().WaitForOpponent->activeSelf());
    // The button is found by its path below the panel, so renaming or moving a part of that path
    // in the panel breaks this test.
    Transform* leave = Hud().WaitForOpponent->transform()->Find("Window/Buttons/Leave");
    ASSERT_TRUE(leave) << "the waiting panel offers to leave at once";
    ASSERT_TRUE(leave->GetComponent<Button>()->Press());
    // Far less than the 10 s wait, so being back in the garage shows that the button did it and
    // not the timer.
    Seconds(0.5f);
    EXPECT_FALSE(net::NetworkServer::active());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
}

TEST_F(Duel, TheHostParkingFirstWinsWhileTheOpponentInTheSpotAndLaterClaimsDoNot) {
    BothInTheMap();
    // Each peer claims for its own car alone. The guest's car is in the spot in this process too,
    // and the host's trigger must not take that as anybody's win.
    IntoTheSpot(*Car(false));
    Seconds(0.5f);
    EXPECT_TRUE(Wins().empty()) << "the other player's car is not this peer's to claim";

    // Read before the win, so that the balance can be compared once the result panel has been
    // shown.
    const int coins = PlayerProfile::PlayerCoins;
    IntoTheSpot(*Car(true));
    Seconds(0.5f);
    auto wins = Wins();
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(FirstUInt(wins[0]), HostPlayer()->netId());
    EXPECT_TRUE(LevelManager::instance->finished);
    EXPECT_EQ(PlayerProfile::GetSuccessParks(), 1);

    // The guest's car was put into the spot and not moved since, so this claim would pass the
    // position check; it is refused because the match already has its winner.
    SendCommand(Match(), "CmdWin", UInt(RemotePlayer()->netId()));
    EXPECT_EQ(Wins().size(), 1u) << "one win a match";
    Seconds(7.f);
    EXPECT_TRUE(Hud().Panels[CanvasManager::kFinishPanel]->activeSelf());
    EXPECT_EQ(PlayerProfile::PlayerCoins, coins) << "online the result shows the balance, it credits nothing";
    // With the 7 s above this makes 13 s after the win, by which time the result has closed and
    // the host has disconnected.
    Seconds(6.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene") << "the result ends by disconnecting";
}

TEST_F(Duel, AWinIsTakenOnlyWhileTheServersCopyOfTheSendersCarStandsInTheSpot) {
    BothInTheMap();
    ParkingTarget* spot = FindObjectOfType<ParkingTarget>();
    ASSERT_TRUE(spot);
    auto* pose = Car(false)->GetComponent<net::NetworkTransform>();
    // The middle of the spot at the height of a standing car; the poses below are this point plus
    // an offset.
    const Vector3 inSpot = spot->transform()->position() + Vector3{0.f, 0.6f, 0.f};
    const Quaternion heading = spot->transform()->rotation();
    const std::string refusal = "CmdWin from connection 1 refused: its car does not stand in the spot";
    const struct {
        // Each offset leaves the spot along one axis, so a check that forgot the side, the length
        // or the height would let one of the three through.
        const char* what;
        Vector3 offset;
    } away[] = {{"beside the spot", {5.f, 0.f, 0.f}}, {"before it", {0.f, 0.f, 6.f}}, {"above it", {0.f, 4.f, 0.f}}};
    SendCommand(Match(), "CmdWin", UInt(RemotePlayer()->netId()));
    EXPECT_EQ(log_.Count(refusal), 1) << "at its start";
    for (const auto& c : away) {
        // The pose goes over the wire, as in a real match, since the claim is judged by where the
        // server last placed the car and not by anything in the claim.
        SendCommand(*pose, "CmdSync", Pose(inSpot + c.offset, heading, 4));
        SendCommand(Match(), "CmdWin", UInt(RemotePlayer()->netId()));
        EXPECT_TRUE(Wins().empty()) << c.what;
    }
    // One refusal at the start and three for the offsets.
    EXPECT_EQ(log_.Count(refusal), 4);
    // A claimant repeats its claim every physics step until its pose arrives: that costs it
    // neither its link nor more than a few log lines.
    for (int i = 0; i < 1000; ++i)
        Send(Encode({kCommand, Match().netId(), Match().componentIndex, CallIndex(Match(), "CmdWin"),
                     UInt(RemotePlayer()->netId()).bytes()}));
    Seconds(0.5f);
    EXPECT_TRUE(fake_->kicked.empty());
    // The four lines from before plus at most 16 for the thousand repeats; the rest are summed up
    // in the line checked next.
    EXPECT_LE(log_.Count(refusal), 4 + 16);
    EXPECT_TRUE(log_.Contains("more refused commands left out)"));

    // Its last pose, a little short of where it stopped, is all the server has yet.
    SendCommand(*pose, "CmdSync", Pose(inSpot + Vector3{0.4f, 0.f, 0.5f}, heading, 4));
    // 0.4 to the side and 0.5 along is within what the server allows, where 5 and 6 above were
    // not. The thousand refusals before it must not have cost the guest its right to claim.
    SendCommand(Match(), "CmdWin", UInt(RemotePlayer()->netId()));
    const auto wins = Wins();
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(FirstUInt(wins[0]), RemotePlayer()->netId());
    EXPECT_EQ(Hud().LostTextReason->text, "FAILED");
}

TEST_F(Duel, TheOtherPlayersLookIsWornOnItsOwnMaterialsAndTheOwnersLookGoesOut) {
    // Both drive the same model, whose materials the two cars start out sharing.
    BothInTheMap(0);
    // The values differ from what the car wears by default, so that a part of the look that was
    // not applied shows up below.
    CarState look;
    look.CanHaveSpoiler = true;
    look.DefaultTire = 2;
    look.DefaultColor = {0.9f, 0.1f, 0.1f, 1.f};
    look.Smoothness = 0.3f;
    look.plateType = 1;
    look.plateText = "abc";
    look.SpoilerID = 2;
    look.TyreColor = {0.1f, 0.9f, 0.1f, 1.f};
    look.TintColor = {0.2f, 0.2f, 0.6f, 1.f};
    ::Test* theirs = Car(false);
    CarCustomize* mine = Car(true)->GetComponent<CarCustomize>();
    // The test means something only while both cars are the same model: with different ones no
    // material would be shared and nothing could leak across.
    ASSERT_EQ(theirs->GetComponent<CarCustomize>()->CarID, mine->CarID);
    // These colours are copied out before the look arrives; they are what the host's car must
    // still show afterwards.
    const Color ownRim = mine->RimMaterial()->color();
    const Color ownPaint = mine->BodyRenderer->sharedMaterial()->color();
    const Color ownGlass = mine->GlassRenderer->sharedMaterial()->color();
    SendCommand(*theirs->GetComponent<NetworkCustomize>(), "CmdSetState", Look(look));
    Seconds(0.1f);

    CarCustomize* car = theirs->GetComponent<CarCustomize>();
    EXPECT_EQ(car->BodyRenderer->material()->color(), look.DefaultColor);
    // The tint was sent with alpha 1, but the glass takes over only red, green and blue; with the
    // sent alpha the windows would turn opaque.
    EXPECT_EQ(car->GlassRenderer->sharedMaterial()->color(), (Color{0.2f, 0.2f, 0.6f, ownGlass.a})) << "alpha kept";
    EXPECT_EQ(mine->BodyRenderer->sharedMaterial()->color(), ownPaint) << "the host's own paint stays";
    EXPECT_EQ(mine->GlassRenderer->sharedMaterial()->color(), ownGlass) << "the host's own tint stays";
    EXPECT_FLOAT_EQ(car->BodyRenderer->material()->GetFloat("_Smoothness"), 0.3f);
    EXPECT_EQ(car->RimMaterial()->color(), look.TyreColor);
    EXPECT_EQ(mine->RimMaterial()->color(), ownRim) << "the host's own rims keep their colour";
    // The wheel in the catalogue is the model that new wheels are made from. Painting it instead
    // of the car's own copy would recolour later cars as well.
    const GameObject* wheelModel = CarCustomize::UsableWheel(2);
    ASSERT_TRUE(wheelModel);
    EXPECT_NE(
        wheelModel->transform()->GetChild(1)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color(),
        look.TyreColor)
        << "the catalogue's wheel keeps its rim";
    auto* plates = theirs->GetComponent<PlateHandler>();
    // Follows from plateType 1 in the look; the text was sent as "abc" and is shown in capitals.
    EXPECT_FALSE(plates->IsEuPlate);
    EXPECT_EQ(plates->Texts[0]->text, "ABC");
    // SpoilerID 2 selects the child at index 2 of the spawn point.
    EXPECT_TRUE(car->SpoilerSpawnPoint->GetChild(2)->gameObject()->activeSelf());

    // The host's own car sent the look its progress file gives.
    const CarState& sent = Car(true)->GetComponent<NetworkCustomize>()->state;
    // The host sends its look without being asked, so its replicated state must match what its own
    // car wears.
    EXPECT_EQ(sent.DefaultColor, Car(true)->GetComponent<CarCustomize>()->DefaultColor);
    EXPECT_EQ(sent.TyreID, 0);
}

TEST_F(Duel, ABarrierOpenedByTheHostOpensForTheGuestAndAGuestRequestIsCheckedAndTakenOnce) {
    BothInTheMap();
    NetworkBarrier* registry = FindObjectOfType<NetworkBarrier>();
    ASSERT_TRUE(registry);
    ASSERT_EQ(registry->animators.size(), 1u) << "level 4 has one barrier";
    BarrierManagerNetwork* trigger = FindObjectOfType<BarrierManagerNetwork>();
    ASSERT_TRUE(trigger);

    // Barrier ids are indices into `animators`; with a single barrier, 0 is the one valid id and
    // 99 must be reported, not looked up.
    SendCommand(*registry, "CmdOpenBarrier", Barrier(99, true));
    EXPECT_TRUE(log_.Contains("Animator not found for id on sv: 99"));
    // A request to close names a valid barrier but is not passed on: nothing is sent to the guest
    // and the barrier stays as it was.
    SendCommand(*registry, "CmdOpenBarrier", Barrier(0, false));
    EXPECT_TRUE(SentToRemote(*registry, "RpcOpenBarrier").empty());
    EXPECT_EQ(trigger->InspectState(), "barrier closed");

    // The host drives up to it.
    Car(true)->transform()->SetPosition(trigger->transform()->position() + Vector3{0.f, 0.f, -3.f});
    Seconds(0.2f);
    EXPECT_EQ(trigger->InspectState(), "barrier open");
    auto told = SentToRemote(*registry, "RpcOpenBarrier");
    ASSERT_EQ(told.size(), 1u);
    // The arguments must be read in the order they were written: the barrier's id, whether it
    // opens, and the player who opened it.
    NetReader r(told[0].args);
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadUInt32(), HostPlayer()->netId());
    // The barrier is open already, so a further valid request must not be announced a second time;
    // the count stays at 1.
    SendCommand(*registry, "CmdOpenBarrier", Barrier(0, true));
    EXPECT_EQ(SentToRemote(*registry, "RpcOpenBarrier").size(), 1u) << "a barrier opens once";
}

TEST_F(Duel, AGuestOpensABarrierOnlyWithItsCarNearTheTrigger) {
    BothInTheMap();
    NetworkBarrier* registry = FindObjectOfType<NetworkBarrier>();
    BarrierManagerNetwork* trigger = FindObjectOfType<BarrierManagerNetwork>();
    ASSERT_TRUE(registry && trigger);
    Transform* theirs = Car(false)->transform();
    // 40 units to the side, well out of reach, so the id and the direction are valid and the
    // distance alone is refused.
    theirs->SetPosition(trigger->transform()->position() + Vector3{40.f, 0.f, 0.f});
    SendCommand(*registry, "CmdOpenBarrier", Barrier(0, true));
    EXPECT_TRUE(SentToRemote(*registry, "RpcOpenBarrier").empty());
    EXPECT_EQ(trigger->InspectState(), "barrier closed");
    EXPECT_TRUE(
        log_.Contains(LogType::Warning, "CmdOpenBarrier from connection 1 refused: its car is not near barrier 0"));

    // Handed in before the host's own trigger sees the car arrive.
    theirs->SetPosition(trigger->transform()->position() + Vector3{0.f, 0.f, -7.f});
    // Sent with no frame in between. Had SendCommand or Seconds run first, the host's trigger
    // could have opened the barrier itself, and the request would have gone untested.
    Send(Encode({kCommand, registry->netId(), registry->componentIndex, CallIndex(*registry, "CmdOpenBarrier"),
                 Barrier(0, true).bytes()}));
    Seconds(0.2f);
    EXPECT_EQ(trigger->InspectState(), "barrier open");
    const auto told = SentToRemote(*registry, "RpcOpenBarrier");
    ASSERT_EQ(told.size(), 1u);
    NetReader r(told[0].args);
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_TRUE(r.ReadBool());
    // The opener's id tells the two ways apart: it is the guest's here because the command opened
    // the barrier, not the host's trigger.
    EXPECT_EQ(r.ReadUInt32(), RemotePlayer()->netId());
}

TEST_F(Duel, CommandsNoHonestPeerSendsAreDroppedAndTheMatchGoesOn) {
    BothInTheMap();
    ::Test* theirs = Car(false);

    // Set-up: broken text, values outside the catalogues; then a long name and an unknown country,
    // which are cleaned; then a repeat.
    SendCommand(*theirs, "CmdSetup", BadUtf8());
    // One value is wrong in each row (rank -5, car 99, level 1 << 30, map -7), so a single missing
    // check would let that row through and set the name.
    for (const NetWriter& bad : {SetupArgs("GUEST", "fr", -5, 0, 4, 1), SetupArgs("GUEST", "fr", 3, 99, 4, 1),
                                 SetupArgs("GUEST", "fr", 3, 0, 1 << 30, 1), SetupArgs("GUEST", "fr", 3, 0, 4, -7)})
        SendCommand(*theirs, "CmdSetup", bad);
    EXPECT_TRUE(theirs->playerName.empty());
    // A name that is too long and a country that is unknown are mended rather than refused: 1000
    // letters and a control character become 16 letters, and "zz" becomes "us".
    SendCommand(*theirs, "CmdSetup", SetupArgs(std::string(1000, 'G') + "\x07", "zz", 3, 0, 4, 1));
    EXPECT_EQ(theirs->playerName, std::string(16, 'G'));
    EXPECT_EQ(theirs->countryName, "us");
    SendCommand(*theirs, "CmdSetup", SetupArgs("OTHER", "fr", 3, 0, 4, 1));
    EXPECT_EQ(theirs->playerName, std::string(16, 'G')) << "the set-up is taken once";
    // The values are fine and the target exists, but the command comes from a connection that does
    // not own this car, so the host's name stays.
    SendCommand(*Car(true), "CmdSetup", SetupArgs("MINE", "fr", 3, 0, 4, 1));
    EXPECT_EQ(Car(true)->playerName, "HOST") << "another player's car";

    // Chat: broken text, a blank line, a very long one, a flood.
    SendCommand(*theirs, "CmdSend", BadUtf8());
    SendCommand(*theirs, "CmdSend", Str("    "));
    EXPECT_TRUE(SentToRemote(*theirs, "RpcReceive").empty());
    SendCommand(*theirs, "CmdSend", Str(std::string(10000, 'x')));
    auto lines = SentToRemote(*theirs, "RpcReceive");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(NetReader(lines[0].args).ReadString().size(), ::Test::kMaxChatChars);
    // Handed in within one frame, so no time passes in which the limit could recover. The bound of
    // 5 counts the long line above as well.
    for (int i = 0; i < 50; ++i)
        Send(Encode(
            {kCommand, theirs->netId(), theirs->componentIndex, CallIndex(*theirs, "CmdSend"), Str("spam").bytes()}));
    Seconds(0.05f);
    EXPECT_LE(SentToRemote(*theirs, "RpcReceive").size(), 5u) << "lines are limited in rate";

    // Lights: out of range, not finite, negative, huge; then a flood of good ones.
    for (const NetWriter& bad : {LightArgs(99, 1, 1), LightArgs(-1, 1, 1), LightArgs(0, kNaN, 1), LightArgs(0, kInf, 1),
                                 LightArgs(0, -1, 1), LightArgs(0, 1e9f, 1), LightArgs(0, 1, kNaN)})
        SendCommand(*theirs, "CmdSetLightState", bad);
    EXPECT_TRUE(SentToRemote(*theirs, "RpcSetLightState").empty());
    // Even good values are limited. The lower bound makes sure that the flood is thinned and not
    // blocked, the upper one allows ten calls for each light and two more.
    for (int i = 0; i < 1000; ++i)
        Send(Encode({kCommand, theirs->netId(), theirs->componentIndex, CallIndex(*theirs, "CmdSetLightState"),
                     LightArgs(0, 2, 1).bytes()}));
    Seconds(0.02f);
    EXPECT_GT(SentToRemote(*theirs, "RpcSetLightState").size(), 0u);
    EXPECT_LE(SentToRemote(*theirs, "RpcSetLightState").size(), theirs->lights.size() * 10u + 2u);

    // Look: colours outside 0..1 and a plate type that does not exist; then a long plate and a
    // wheel, spoiler and driver skin that do not exist, which are cut and left off while the rest
    // of the look is worn; then a repeat.
    NetworkCustomize* look = theirs->GetComponent<NetworkCustomize>();
    // A look that passes the checks as it stands; the three bad ones are copies with one field
    // spoilt, so that field must be the reason for the refusal.
    CarState fine;
    fine.DefaultColor = fine.TyreColor = fine.TintColor = Color::white();
    std::vector<CarState> bad(3, fine);
    bad[0].DefaultColor.r = kNaN;
    bad[1].TintColor.g = 7.f;
    bad[2].plateType = 7;
    for (const CarState& s : bad) SendCommand(*look, "CmdSetState", Look(s));
    // The plate text has no value until a look has been accepted, so this shows that all three
    // were refused as a whole.
    EXPECT_FALSE(look->state.plateText.has_value());
    // Unlike a bad colour, these values do not sink the look. The plate is cut to its limit, skin
    // 42 and spoiler -1 fall back to 0, and wheel 99 to the wheel the car came with.
    CarState longPlate = fine;
    longPlate.plateText = std::string(500, 'p');
    longPlate.driverSkin = 42;
    longPlate.DefaultTire = 99;
    longPlate.CanHaveSpoiler = true;
    longPlate.SpoilerID = -1;
    SendCommand(*look, "CmdSetState", Look(longPlate));
    ASSERT_TRUE(look->state.plateText.has_value());
    EXPECT_EQ(look->state.plateText->size(), NetworkCustomize::kMaxPlateChars);
    EXPECT_EQ(look->state.driverSkin, 0);
    EXPECT_EQ(look->state.DefaultTire, theirs->GetComponent<CarCustomize>()->DefaultTire);
    EXPECT_EQ(look->state.SpoilerID, 0);
    const std::string shown = theirs->GetComponent<PlateHandler>()->Texts[0]->text;
    EXPECT_TRUE(!shown.empty() && shown.find_first_not_of('P') == std::string::npos) << "the plate is worn: " << shown;
    // A valid look, so it is turned down only because this car has had one; the length of the
    // plate tells which of the two is kept.
    CarState again = fine;
    again.plateText = "again";
    SendCommand(*look, "CmdSetState", Look(again));
    EXPECT_EQ(look->state.plateText->size(), NetworkCustomize::kMaxPlateChars) << "one look a car";

    // Pose: not finite, far away, not a rotation, the wrong number of wheels.
    auto* pose = theirs->GetComponent<net::NetworkTransform>();
    // The refused poses must leave the car exactly here, so the comparison below has no tolerance.
    const Vector3 before = theirs->transform()->position();
    // The last two use the very position that is accepted further down, so the rotation of length
    // 7 and the 2 wheels instead of 4 must be what stops them.
    for (const NetWriter& bad : {Pose({kNaN, 0, 0}, {}, 4), Pose({1e9f, 0, 0}, {}, 4),
                                 Pose({20, 0.6f, 9}, {0, 0, 0, 7}, 4), Pose({20, 0.6f, 9}, {}, 2)})
        SendCommand(*pose, "CmdSync", bad);
    EXPECT_EQ(theirs->transform()->position(), before);
    SendCommand(*pose, "CmdSync", Pose({20.f, 0.6f, 9.f}, {}, 4));
    EXPECT_EQ(theirs->transform()->position(), (Vector3{20.f, 0.6f, 9.f}));

    // Garbage on the wire: a call to a component or call that does not exist, bytes left over.
    Send(Encode({kCommand, theirs->netId(), 99, 0, {}}));
    // The index is past the end of the car's list of calls and must be dropped, not used to look a
    // call up.
    Send(Encode({kCommand, theirs->netId(), theirs->componentIndex, 250, {}}));
    // CmdReady takes no arguments, so three bytes are left over once it has been read. The whole
    // call is dropped then, which is why the car must not be ready.
    Send(Encode({kCommand, theirs->netId(), theirs->componentIndex, CallIndex(*theirs, "CmdReady"), {1, 2, 3}}));
    Seconds(0.05f);
    EXPECT_FALSE(theirs->isReady);

    // And the match goes on: a line of chat still goes round.
    Seconds(2.f);
    // Counted after the pause, which gives the chat limit time to recover from the flood; the line
    // below must add exactly one.
    const size_t said = SentToRemote(*theirs, "RpcReceive").size();
    SendCommand(*theirs, "CmdSend", Str("  good game  "));
    lines = SentToRemote(*theirs, "RpcReceive");
    ASSERT_EQ(lines.size(), said + 1);
    EXPECT_EQ(NetReader(lines.back().args).ReadString(), "good game");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Harbour");
    EXPECT_TRUE(net::NetworkServer::active());
}

TEST_F(Duel, TheLobbyShowsBothPlayersAndTheHostStartsTheMapOnce2sAfterBothAreReady) {
    Host("VsCarsScene");
    Seconds(0.2f);
    PreScene* lobby = FindObjectOfType<PreScene>();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->playerNameText->text, "HOST");
    EXPECT_EQ(lobby->FirstPlayerLevel->text, "RANK 1");
    EXPECT_EQ(lobby->playerReadyText->text, "NOT READY");
    EXPECT_EQ(lobby->playerCountryImage->sprite, "Flags/de");
    EXPECT_FALSE(lobby->SecondPlayerButton->interactable) << "each player presses only their own";
    EXPECT_FALSE(lobby->secondPlayerCountryImage->gameObject()->activeInHierarchy());

    lobby->OnClickReadyButton();
    // Longer than the 2 s countdown, so a start set off by one ready player would have happened by
    // now.
    Seconds(3.f);
    EXPECT_EQ(lobby->playerReadyText->text, "READY");
    EXPECT_FALSE(lobby->FirstPlayerButton->interactable);
    EXPECT_FALSE(log_.Contains("CHANGE MAP TO")) << "one player starts nothing";

    JoinRemote();
    RemoteAsksForCar(0);
    SendCommand(*Car(false), "CmdSetup", SetupArgs("GUEST", "fr", 5, 0, 0, 0));
    Seconds(0.1f);
    EXPECT_EQ(lobby->secondPlayerNameText->text, "GUEST");
    EXPECT_EQ(lobby->SecondPlayerLevel->text, "RANK 5");
    EXPECT_EQ(lobby->secondPlayerCountryImage->sprite, "Flags/fr");
    EXPECT_TRUE(lobby->secondPlayerCountryImage->gameObject()->activeInHierarchy());
    EXPECT_EQ(lobby->MapName->text, "Harbour");

    // This also runs 0.05 s, so the two waits below end about 1.85 s and 2.25 s after the guest
    // was ready, one on each side of the 2 s countdown.
    SendCommand(*Car(false), "CmdReady");
    EXPECT_EQ(log_.Count("CHANGE MAP TO Harbour"), 1);
    Seconds(1.8f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "VsCarsScene");
    Seconds(0.4f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Harbour");
    // Several frames passed with both players ready, and the change of map was still announced
    // once.
    EXPECT_EQ(log_.Count("CHANGE MAP TO"), 1);
}

// A guest joining a host who pressed READY first sees the host ready at its first look, and the
// panel freezes at once: it must still name the player.
TEST_F(Duel, APlayerWhoIsReadyAtTheLobbysFirstLookIsStillNamedWithRank) {
    Host("VsCarsScene");
    PreScene* lobby = FindObjectOfType<PreScene>();
    ASSERT_TRUE(lobby);
    lobby->OnClickReadyButton();
    Seconds(0.5f);
    ASSERT_TRUE(lobby->isFirstPlayerUISet);
    // The guest's lobby looks at this ready host for the first time.
    lobby->isFirstPlayerUISet = false;
    // Emptying the texts makes sure that the names found below were written by the new first look
    // and are not left from the earlier one.
    lobby->playerNameText->text = lobby->FirstPlayerLevel->text = "";
    JoinRemote();
    RemoteAsksForCar(0);
    // The guest's set-up and its ready come in one frame: this lobby's first look at it is ready too.
    ::Test* theirs = Car(false);
    ASSERT_TRUE(theirs);
    // The set-up goes first, as the name and rank have to be there when the ready is handled. No
    // frame runs between the two, so the lobby never sees this guest unready.
    for (const auto& [call, args] :
         {std::pair{"CmdSetup", SetupArgs("GUEST", "fr", 5, 0, 0, 0)}, std::pair{"CmdReady", NetWriter{}}})
        Send(Encode({kCommand, theirs->netId(), theirs->componentIndex, CallIndex(*theirs, call), args.bytes()}));
    Seconds(0.1f);

    const struct {
        Text* name;
        Text* rank;
        Text* ready;
        const char* wantName;
        const char* wantRank;
    } panels[] = {
        {lobby->playerNameText.get(), lobby->FirstPlayerLevel.get(), lobby->playerReadyText.get(), "HOST", "RANK 1"},
        {lobby->secondPlayerNameText.get(), lobby->SecondPlayerLevel.get(), lobby->seondPlayerReadyText.get(), "GUEST",
         "RANK 5"}};
    for (const auto& p : panels) {
        EXPECT_EQ(p.ready->text, "READY");
        EXPECT_EQ(p.name->text, p.wantName);
        EXPECT_EQ(p.rank->text, p.wantRank);
    }
}

TEST_F(Duel, AGuestWhoTakesThePlaceOfAReadyOneThatLeftIsShownInTheLobby) {
    Host("VsCarsScene");
    PreScene* lobby = FindObjectOfType<PreScene>();
    ASSERT_TRUE(lobby);
    // Taken before anyone is ready on this side, to tell later whether the tint for a ready player
    // was removed.
    const Color idle = lobby->SecondPlayerButton->GetComponent<Image>()->color;
    JoinRemote();
    RemoteAsksForCar(0);
    SendCommand(*Car(false), "CmdSetup", SetupArgs("FIRST", "fr", 5, 0, 0, 0));
    SendCommand(*Car(false), "CmdReady");
    ASSERT_EQ(lobby->seondPlayerReadyText->text, "READY");

    // It leaves; nobody there: the panel keeps what it showed.
    fake_->OnServerDisconnected(kRemote);
    Seconds(0.2f);
    // The object must be gone from this process, since Car(false) and RemotePlayer() return the
    // first one not owned by the host and would otherwise find the old guest.
    ASSERT_FALSE(Car(false));
    EXPECT_EQ(lobby->secondPlayerNameText->text, "FIRST");

    // Another guest comes on another connection.
    constexpr int kNext = 2;
    fake_->OnServerConnected(kNext);
    // The fixture's Send and SendCommand are bound to kRemote, so the new connection needs its own
    // way in; like SendCommand it lets some frames run.
    const auto sendFromNext = [&](const engine::net::NetworkBehaviour& target, const char* call,
                                  const NetWriter& args) {
        const Bytes b =
            Encode({kCommand, target.netId(), target.componentIndex, CallIndex(target, call), args.bytes()});
        fake_->OnServerDataReceived(kNext, b.data(), b.size(), 0);
        Seconds(0.1f);
    };
    // The same single-byte message that JoinRemote sends to be given a player object.
    const Bytes addPlayer{10};
    fake_->OnServerDataReceived(kNext, addPlayer.data(), addPlayer.size(), 0);
    Seconds(0.1f);
    ASSERT_TRUE(RemotePlayer());
    NetWriter car;
    car.WriteInt32(0);
    sendFromNext(*RemotePlayer(), "CmdSpawnCar", car);
    ASSERT_TRUE(Car(false));
    sendFromNext(*Car(false), "CmdSetup", SetupArgs("SECOND", "it", 2, 0, 0, 0));
    EXPECT_EQ(lobby->secondPlayerNameText->text, "SECOND");
    EXPECT_EQ(lobby->SecondPlayerLevel->text, "RANK 2");
    // The first guest's READY must not carry over: the panel froze when that guest became ready
    // and has to be filled afresh for the new one.
    EXPECT_EQ(lobby->seondPlayerReadyText->text, "NOT READY");
    EXPECT_EQ(lobby->SecondPlayerButton->GetComponent<Image>()->color, idle) << "not tinted as ready";
    EXPECT_FALSE(lobby->SecondPlayerButton->interactable) << "still the other player's button";

    sendFromNext(*Car(false), "CmdReady", {});
    EXPECT_EQ(lobby->seondPlayerReadyText->text, "READY");
}

TEST_F(Duel, AHostsLevelOrMapOutsideTheCatalogueIsNotCopied) {
    Host("VsCarsScene");
    JoinRemote();
    RemoteAsksForCar(0);
    // Written straight into the synchronised fields, past the checks of the set-up, as a guest
    // would receive them from a host with bad values.
    Car(true)->LevelIDSync = 999;
    Car(true)->MapIDSync = -4;
    PrefKeys::currentLevel.Set(2);
    SendCommand(*Car(false), "CmdSetup", SetupArgs("GUEST", "fr", 5, 0, 0, 0));
    Seconds(0.5f);
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 2);
    EXPECT_EQ(PrefKeys::map.Get(), "Harbour");
    // Looked at for half a second, yet logged once, so the refusal is not repeated with each
    // frame.
    EXPECT_EQ(log_.Count("The host's level 999 is not in the catalogue"), 1);
    EXPECT_EQ(log_.Count("The host's map -4 is not in the catalogue"), 1);
}

TEST_F(Duel, ChatSendsTrimmedLinesKeepsABlankOneAndCountsLinesWhileTheChatIsClosed) {
    BothInTheMap();
    Chat* chat = FindObjectOfType<Chat>();
    ASSERT_TRUE(chat);
    ::Test* theirs = Car(false);
    SendCommand(*theirs, "CmdSetup", SetupArgs("GUEST", "fr", 5, 0, 4, 1));

    // Three blanks are nothing once trimmed. The field keeps them, because it is cleared only when
    // a line has been sent.
    chat->chatMessage->SetText("   ");
    chat->OnSend();
    Seconds(0.1f);
    EXPECT_EQ(chat->chatMessage->text(), "   ") << "a blank line is neither sent nor cleared";
    EXPECT_TRUE(SentToRemote(*Car(true), "RpcReceive").empty());

    for (const char* line : {"one", "two", "three"}) SendCommand(*theirs, "CmdSend", Str(line));
    EXPECT_EQ(chat->chatCount, 3);
    EXPECT_EQ(Hud().ChatCounterText->text, "3");
    EXPECT_TRUE(Hud().ChatCounterText->transform()->parent()->gameObject()->activeSelf());
    // Opening the chat resets the count and lines no longer add to it, but the text on the badge
    // is not rewritten, hence 0 beside "3" below.
    Hud().OpenCloseChat(true);
    SendCommand(*theirs, "CmdSend", Str("four"));
    EXPECT_EQ(chat->chatCount, 0);
    EXPECT_EQ(Hud().ChatCounterText->text, "3") << "the badge keeps its count";

    chat->chatMessage->SetText("  hi  ");
    chat->OnSend();
    Seconds(0.1f);
    EXPECT_EQ(chat->chatMessage->text(), "");
    // Lines that came in while the chat was closed are in the history too, in the order of
    // arrival, with the host's own line trimmed like the others.
    EXPECT_EQ(chat->chatHistory->text, "GUEST: one\nGUEST: two\nGUEST: three\nGUEST: four\nHOST: hi\n");
    auto sent = SentToRemote(*Car(true), "RpcReceive");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(NetReader(sent[0].args).ReadString(), "hi");
}

// Both park in the same frame and the other's claim reaches the server first: this peer's own
// claim had already ended its level, and "FAILED" must still show.
TEST_F(Duel, AClaimThatCameTooLateStillShowsFailed) {
    BothInTheMap();
    // Set by hand because two claims within one frame cannot be timed from here; from now on the
    // server takes no further win.
    Match().ended = true;  // the other's claim was taken
    IntoTheSpot(*Car(true));
    Seconds(0.3f);
    ASSERT_TRUE(LevelManager::instance->finished) << "this peer claimed";
    // Shows that the host's claim ended its own level without winning the match, which is the
    // state that the announcement below has to handle.
    ASSERT_TRUE(Wins().empty());
    // Called directly on this peer, in place of the server's announcement. A finished level must
    // not make it return early, or the loser would never see the lost panel.
    Match().RpcWin(RemotePlayer()->netId());  // the announcement of the other's win
    Seconds(0.1f);
    EXPECT_EQ(Hud().LostTextReason->text, "FAILED");
    EXPECT_TRUE(Hud().Panels[CanvasManager::kLostPanel]->activeSelf());
}
