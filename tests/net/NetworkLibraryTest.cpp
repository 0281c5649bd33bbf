/*
 * Runs the networking library inside one process on top of FakeTransport, first as a host and then
 * as a client. Each fixture boots the engine, starts the manager and steps frames until NetArena
 * is loaded. Tests then inject raw messages through the transport's callbacks and check the scene
 * objects, the captured log and the recorded outgoing bytes. Incoming messages take effect within
 * the injecting call, whereas scene loads, player spawns and object destruction are checked after
 * a frame step.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"
#include "tests/net/NetTestSupport.hpp"
#include "tests/support/NetTestScene.hpp"

using namespace engine;
using namespace engine::net;
using namespace nettest;

namespace {

// Fields that a message kind does not carry keep their zero defaults.
struct Decoded {
    uint8_t kind = 0;
    uint32_t netId = 0;
    uint8_t flags = 0;
    uint32_t sceneId = 0;
    std::string asset;
    Vector3 pos;
};

// Kind 2 is a spawn and is read up to its position; the rotation and component states behind it
// are left unread. Kind 1 names a scene and has no net id, so it must not be read as one. Other
// kinds are taken to start with a net id.
Decoded Decode(const Bytes& b) {
    NetReader r(b);
    Decoded d;
    d.kind = r.ReadByte();
    if (d.kind == 2) {
        d.netId = r.ReadUInt32();
        d.flags = r.ReadByte();
        d.sceneId = r.ReadUInt32();
        d.asset = r.ReadString();
        d.pos = r.ReadVector3();
    } else if (d.kind != 1) {
        d.netId = r.ReadUInt32();
    }
    return d;
}

// Meant for kind 1 messages, where the scene name directly follows the kind byte.
std::string SceneOf(const Bytes& b) {
    NetReader r(b);
    r.ReadByte();
    return r.ReadString();
}

// A call message: kind, net id, component, call index, then the arguments.
Bytes Call(uint8_t kind, uint32_t netId, uint8_t call, const NetWriter& args = {}, uint8_t comp = 0) {
    NetWriter w;
    w.WriteByte(kind);
    w.WriteUInt32(netId);
    // On the wire the component index comes before the call index; it is the last parameter only
    // so that it can default to 0. Command 0 on object 3 thus starts 11, 3, 0, 0, 0, 0, 0.
    w.WriteByte(comp);
    w.WriteByte(call);
    w.WriteBytes(args.bytes().data(), args.size());
    return w.bytes();
}

// Returns the writer and not its bytes, so a test can append further arguments or stray bytes.
NetWriter Str(const std::string& s) {
    NetWriter w;
    w.WriteString(std::string_view(s));
    return w;
}

constexpr uint8_t kCommand = 11, kRpc = 5;
// Call indexes in the order of each NetDescription.
constexpr uint8_t kCmdSetName = 0, kCmdFail = 1, kRpcSay = 2;
// Indexes restart at 0 for each component type, so kCmdPoke and kCmdSetName share a number and are
// told apart by the object they are sent to.
constexpr uint8_t kCmdPoke = 0, kCmdOwnedOnly = 1;
// Net ids follow spawn order: the scene's scoreboard, the host's player, then the first remote
// player. Spawning something earlier in the scene would shift them all.
constexpr uint32_t kBoard = 1, kHostPawn = 2, kRemotePawn = 3;

class HostTest : public ::testing::Test {
protected:
    // After these two frames the tests find NetArena active, with the scoreboard and the host's
    // own pawn already spawned.
    HostTest() : engine_(BuildList<FakeTransport>()) {
        engine_.Boot(0);
        manager_ = NetworkManager::singleton.get();
        fake_ = manager_->GetComponent<FakeTransport>();
        manager_->StartHost();
        engine_.StepFrames(2);
    }
    // The message is handled before this returns, so tests may check server state on the next
    // line.
    void Send(int conn, const Bytes& b) { fake_->OnServerDataReceived(conn, b.data(), b.size(), 0); }
    // Connecting alone gives no player. The single byte 10 is the ready message, the same one a
    // real client sends once its scene is loaded, and the player exists after the following frame.
    void JoinRemote(int conn = 1) {
        fake_->OnServerConnected(conn);
        Send(conn, {10});
        engine_.StepFrames(1);
    }
    // Returns a reference into the fake's record, so `Out().clear()` really discards what was sent
    // so far.
    std::vector<Bytes>& Out(int conn = 1) { return fake_->toClient[conn]; }
    // Null means no such pawn exists, which the tests use as proof that a player was destroyed.
    Pawn* PawnWithId(uint32_t id) {
        for (Pawn* p : Pawns())
            if (p->netId() == id) return p;
        return nullptr;
    }

    // Declared before the engine, so it is constructed first and destroyed last and captures log
    // lines from boot to shutdown.
    LogCapture log_;
    Engine engine_;
    NetworkManager* manager_ = nullptr;
    FakeTransport* fake_ = nullptr;
};

TEST_F(HostTest, HostSpawnsTheSceneObjectThenAPlayerPerConnectionAtRoundRobinStarts) {
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "NetArena");
    auto* board = FindObjectOfType<Scoreboard>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->netId(), kBoard);
    EXPECT_TRUE(board->isServer() && board->isClient());
    Pawn* host = PawnWithId(kHostPawn);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->isLocalPlayer() && host->hasAuthority());
    EXPECT_EQ(host->transform()->position(), (Vector3{10, 0, 0}));
    EXPECT_TRUE(log_.Contains("local player 2"));

    JoinRemote();
    // The scene name comes first, then one spawn per object already there, then the newcomer's own
    // player. A client must know the scene before it can place objects in it.
    ASSERT_EQ(Out().size(), 4u);
    EXPECT_EQ(SceneOf(Out()[0]), "NetArena");
    Decoded a = Decode(Out()[1]), b = Decode(Out()[2]), c = Decode(Out()[3]);
    EXPECT_EQ(a.netId, kBoard);
    // A scene object is identified by its scene id, a spawned one by its template name, as the
    // pawn's "Pawn" below shows.
    EXPECT_EQ(a.sceneId, 1u);
    EXPECT_EQ(b.netId, kHostPawn);
    EXPECT_EQ(b.flags, 0);  // someone else's player
    EXPECT_EQ(c.netId, kRemotePawn);
    EXPECT_EQ(c.flags, 3);  // owned, and its own player
    EXPECT_EQ(c.asset, "Pawn");
    EXPECT_EQ(c.pos, (Vector3{20, 0, 0}));
    // The host's own client counts as a connection too.
    EXPECT_EQ(NetworkServer::connections().size(), 2u);
}

TEST_F(HostTest, CommandOfTheOwnerSetsStateThatReachesEveryoneWithHookRpcAndTarget) {
    JoinRemote();
    // Drops the join messages so that the list of kinds below holds only what the command caused.
    Out().clear();
    Send(1, Call(kCommand, kRemotePawn, kCmdSetName, Str("ANNA")));
    engine_.StepFrames(1);
    EXPECT_EQ(PawnWithId(kRemotePawn)->playerName, "ANNA");
    EXPECT_TRUE(log_.Contains("hook name ANNA (remote)"));  // the host's own client
    EXPECT_TRUE(log_.Contains("say ANNA joined"));
    EXPECT_FALSE(log_.Contains("target welcome"));  // the target went to its owner only
    std::vector<uint8_t> kinds;
    for (const Bytes& m : Out()) kinds.push_back(m[0]);
    EXPECT_EQ(kinds, (std::vector<uint8_t>{5, 6, 4}));  // RPC, target, then the state change
    // A state change holds the kind, net id, component index, a 16-bit size, a 64-bit mask of
    // changed variables, and then the values of just those variables.
    NetReader r(Out()[2]);
    r.ReadByte();
    EXPECT_EQ(r.ReadUInt32(), kRemotePawn);
    EXPECT_EQ(r.ReadByte(), 0);     // component
    (void)r.ReadUInt16();           // its size
    EXPECT_EQ(r.ReadUInt64(), 1u);  // only the first variable changed
    EXPECT_EQ(r.ReadString(), "ANNA");
    EXPECT_TRUE(r.atEnd());
}

TEST_F(HostTest, CommandWithoutAuthorityIsDroppedOnTheServerUnlessItWaivesIt) {
    JoinRemote();
    // Connection 1 owns object 3 but names object 2.
    Send(1, Call(kCommand, kHostPawn, kCmdSetName, Str("FORGED")));
    EXPECT_EQ(PawnWithId(kHostPawn)->playerName, "");
    EXPECT_TRUE(log_.Contains(LogType::Warning, "Command CmdSetName refused: connection 1 does not own object 2"));
    Send(1, Call(kCommand, kBoard, kCmdOwnedOnly));
    EXPECT_FALSE(log_.Contains("owned-only ran"));
    // Unlike the command before it, this one runs for a sender that does not own the scoreboard,
    // and its handler learns which connection sent it.
    NetWriter five;
    five.WriteInt32(5);
    Send(1, Call(kCommand, kBoard, kCmdPoke, five));
    EXPECT_TRUE(log_.Contains("poke 5 from connection 1"));
    EXPECT_EQ(FindObjectOfType<Scoreboard>()->score, 5);
}

TEST_F(HostTest, MalformedMessagesAreDroppedWithOneLineAndTheHostGoesOn) {
    JoinRemote();
    // Built by hand to get a correct length around bad content: prefix 3 announces two bytes, and
    // 0x28 cannot follow 0xC3.
    NetWriter badUtf8;
    badUtf8.WriteUInt16(3);
    badUtf8.WriteByte(0xC3);
    badUtf8.WriteByte(0x28);
    // A valid argument with one byte too many behind it.
    NetWriter tooMuch = Str("X");
    tooMuch.WriteByte(1);
    struct Case {
        const char* what;
        Bytes msg;
        const char* line;
    } cases[] = {
        {"truncated header", {kCommand, 3, 0}, "Dropped a call message: truncated"},
        {"unknown object", Call(kCommand, 99, kCmdSetName, Str("X")), "unknown object 99"},
        {"unknown component", Call(kCommand, kRemotePawn, kCmdSetName, Str("X"), 7), "component 7"},
        {"unknown call", Call(kCommand, kRemotePawn, 42), "unknown call 42"},
        {"truncated argument", Call(kCommand, kRemotePawn, kCmdSetName, NetWriter{}),
         "Dropped CmdSetName on object 3 (Pawn(Clone)): truncated"},
        {"bad UTF-8", Call(kCommand, kRemotePawn, kCmdSetName, badUtf8), "not UTF-8"},
        {"bytes after the arguments", Call(kCommand, kRemotePawn, kCmdSetName, tooMuch), "bytes left"},
        {"an RPC sent to the server", Call(kRpc, kRemotePawn, kRpcSay, Str("X")), "RPC RpcSay called on server."},
        {"an RPC in a command's wrapping", Call(kCommand, kRemotePawn, kRpcSay, Str("X")), "another kind of call"},
        {"a handler that throws", Call(kCommand, kRemotePawn, kCmdFail), "its handler failed: boom"},
        {"unknown kind", {77, 1, 2}, "Dropped a message of kind 77"},
    };
    for (const auto& c : cases) {
        // Clearing before each message makes the size check mean exactly one log line per bad
        // message.
        log_.Clear();
        Send(1, c.msg);
        EXPECT_EQ(log_.Entries().size(), 1u) << c.what;
        EXPECT_TRUE(log_.Contains(c.line))
            << c.what << ": " << (log_.Entries().empty() ? "" : log_.Entries()[0].message);
    }
    // Some cases carry a perfectly readable "X", such as the one with a byte left over. The name
    // is still empty, so a message is checked to its end before the command's body runs.
    EXPECT_EQ(PawnWithId(kRemotePawn)->playerName, "");
    Send(1, Call(kCommand, kRemotePawn, kCmdSetName, Str("OK")));
    EXPECT_EQ(PawnWithId(kRemotePawn)->playerName, "OK");
}

// The refused commands the log shows, one a line, and those it counted as left out.
int RefusalsLogged(const LogCapture& log) {
    // Adds both kinds of line, so the total doesn't depend on how many refusals were logged
    // singly. From a summary line it takes the number after the first '(': "(12 more refused
    // commands left out" would add 12.
    int n = 0;
    for (const LogEntry& e : log.Entries()) {
        if (e.message.find("Command CmdSetName refused") != std::string::npos) ++n;
        if (e.message.find("more refused commands left out") != std::string::npos)
            n += std::stoi(e.message.substr(e.message.find('(') + 1));
    }
    return n;
}

TEST_F(HostTest, RefusalsAPlayerRunsIntoKeepItsLinkAndTakeAFewLogLinesASecondWithACount) {
    JoinRemote();
    // Ten a second for half a minute: more than any player runs into, less than a flood.
    for (int i = 0; i < 300; ++i) {
        Send(1, Call(kCommand, kHostPawn, kCmdSetName, Str("FORGED")));
        engine_.StepSeconds(0.1f);
    }
    // One more second lets the last summary line come out; without it, the final refusals might
    // not be counted yet.
    engine_.StepSeconds(1.f);
    EXPECT_TRUE(fake_->kicked.empty());
    EXPECT_EQ(RefusalsLogged(log_), 300) << "every refusal is a line or counted in one";
    // The bound is 140: a burst of 16 plus four lines a second over the 30 seconds of sending and
    // the one after.
    EXPECT_LE(log_.Count("connection 1"), 16 + 4 * 31) << "a few lines a second";
    EXPECT_TRUE(log_.Contains(LogType::Warning, "connection 1: ("));
    Send(1, Call(kCommand, kRemotePawn, kCmdSetName, Str("STILL HERE")));
    EXPECT_EQ(PawnWithId(kRemotePawn)->playerName, "STILL HERE");
}

TEST_F(HostTest, AFloodOfRefusedMessagesDropsItsSenderAndLeavesTheHostPlaying) {
    JoinRemote();
    // No frame is stepped in between, so all 5000 arrive at the same engine time. Odd turns send
    // forged commands and even turns an unknown kind, so both sorts of refusal are in the mix.
    for (int i = 0; i < 5000; ++i)
        Send(1, i % 2 ? Call(kCommand, kHostPawn, kCmdSetName, Str("FORGED")) : Bytes{77, 1});
    engine_.StepFrames(2);
    // One entry only, although messages kept arriving after the limit was passed.
    EXPECT_EQ(fake_->kicked, (std::vector<int>{1}));
    // The fake calls nothing back on a kick, so the connection is gone because the library removed
    // it itself.
    EXPECT_EQ(NetworkServer::connection(1), nullptr);
    EXPECT_EQ(PawnWithId(kRemotePawn), nullptr) << "its player went with it";
    // The same burst of 16 as above, plus the line that reports the drop.
    EXPECT_LE(log_.Count("connection 1"), 17);
    EXPECT_TRUE(
        log_.Contains(LogType::Warning, "Dropped connection 1: it sent more refused commands than a player could ("));
    EXPECT_EQ(PawnWithId(kHostPawn)->playerName, "");
    // A player that comes next is welcome.
    JoinRemote(2);
    EXPECT_TRUE(NetworkServer::connection(2));
}

TEST_F(HostTest, ALostClientsPlayerIsDestroyedAndAFullServerRefuses) {
    JoinRemote();
    fake_->OnServerConnected(2);  // host + one client is the limit
    EXPECT_EQ(fake_->kicked, (std::vector<int>{2}));
    // Here the transport reports the loss, as it would for a broken link. The pawn is looked up
    // after a frame so that its destruction has taken effect.
    fake_->OnServerDisconnected(1);
    engine_.StepFrames(1);
    EXPECT_EQ(PawnWithId(kRemotePawn), nullptr);
    EXPECT_TRUE(PawnWithId(kHostPawn));
    EXPECT_EQ(NetworkServer::connections().size(), 1u);
}

TEST_F(HostTest, SceneChangeMovesEveryPeerAndMakesPlayersAnew) {
    JoinRemote();
    Out().clear();
    manager_->ServerChangeScene("NetYard");
    // Checked before any frame runs: peers are told of the new scene within the call itself.
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(SceneOf(Out()[0]), "NetYard");
    engine_.StepFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "NetYard");
    ASSERT_EQ(Pawns().size(), 1u);  // the host's; the client's comes when it is ready there
    EXPECT_EQ(Pawns()[0]->transform()->position(), (Vector3{0, 0, 50}));
    EXPECT_TRUE(Pawns()[0]->isLocalPlayer());
    // The client has to report ready again for the new scene; its earlier ready message does not
    // carry over.
    Send(1, {10});
    engine_.StepFrames(1);
    EXPECT_EQ(Pawns().size(), 2u);
}

TEST_F(HostTest, StoppingTheHostGoesToTheOfflineScene) {
    manager_->StopHost();
    engine_.StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "NetBoot");
    EXPECT_FALSE(NetworkServer::active() || NetworkClient::active());
}

// The manager is never started here. The boot scene has no start positions, so the first lookup
// throws. With one added, the first lookup succeeds and the second still throws.
TEST(NetworkManagerTest, FirstManagerWinsAndStartPositionsFailOutOfRange) {
    Engine engine(BuildList<FakeTransport>());
    engine.Boot(0);
    NetworkManager* first = NetworkManager::singleton.get();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<NetworkManager>();
    // The duplicate manager removes itself, and a frame has to pass before the search stops
    // finding it.
    engine.StepFrames(1);
    EXPECT_EQ(NetworkManager::singleton.get(), first);
    EXPECT_EQ(FindObjectsOfType<NetworkManager>().size(), 1u);
    EXPECT_THROW(first->GetFirstStartPosition(), std::out_of_range);
    GameObject::Create("P")->AddComponent<NetworkStartPosition>();
    EXPECT_TRUE(first->GetFirstStartPosition());
    EXPECT_THROW(first->GetSecondStartPosition(), std::out_of_range);
}

// ---------------------------------------------------------------- the client side

class ClientTest : public ::testing::Test {
protected:
    // StartClient only asks for a connection. The test then plays the server: it marks the link as
    // up before announcing it, so ClientConnected already agrees when the library reacts, and
    // sends a kind 1 message naming the scene. The two frames load that scene, after which the
    // client has sent its ready message.
    ClientTest() : engine_(BuildList<FakeTransport>()) {
        engine_.Boot(0);
        manager_ = NetworkManager::singleton.get();
        fake_ = manager_->GetComponent<FakeTransport>();
        manager_->networkAddress = "room-7";
        manager_->StartClient();
        fake_->clientUp = true;
        fake_->OnClientConnected();
        NetWriter scene;
        scene.WriteByte(1);
        scene.WriteString(std::string_view("NetArena"));
        Feed(scene.bytes());
        engine_.StepFrames(2);
    }
    // Like Send in the host tests, this is handled before it returns.
    void Feed(const Bytes& b) { fake_->OnClientDataReceived(b.data(), b.size(), 0); }
    // A spawn with one component's state written by `state`.
    Bytes Spawn(uint32_t netId, uint8_t flags, uint32_t sceneId, const std::string& asset, const NetWriter& state) {
        // The pose is fixed at position (1, 2, 3) so that tests can recognise it. After it come a
        // component count of 1 and that component's state behind a 16-bit size. A spawn's state
        // holds all variables in order and has no mask, unlike a state change.
        NetWriter w;
        w.WriteByte(2);
        w.WriteUInt32(netId);
        w.WriteByte(flags);
        w.WriteUInt32(sceneId);
        w.WriteString(std::string_view(asset));
        w.WriteVector3({1, 2, 3});
        w.WriteQuaternion({});
        w.WriteByte(1);
        w.WriteUInt16(static_cast<uint16_t>(state.size()));
        w.WriteBytes(state.bytes().data(), state.size());
        return w.bytes();
    }
    // Title first, then score. The order matters, and it also makes score the second bit in a
    // change mask.
    NetWriter BoardState(const std::string& title, int32_t score) {
        NetWriter s = Str(title);
        s.WriteInt32(score);
        return s;
    }

    LogCapture log_;
    Engine engine_;
    NetworkManager* manager_ = nullptr;
    FakeTransport* fake_ = nullptr;
};

TEST_F(ClientTest, ConnectsToTheAddressLoadsTheServersSceneAndSaysReady) {
    EXPECT_EQ(fake_->connectTo, "room-7");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "NetArena");
    // Exactly one message has gone out since connecting, the ready byte, so nothing was sent
    // before the scene was there.
    ASSERT_EQ(fake_->toServer.size(), 1u);
    EXPECT_EQ(fake_->toServer[0], (Bytes{10}));
    EXPECT_FALSE(FindObjectOfType<Scoreboard>());  // parked until the server spawns it
}

TEST_F(ClientTest, ALateJoinerGetsTheFullStateWithItsHookThenChanges) {
    // Scene id 1 with an empty template name wakes the scoreboard that is already in the scene
    // instead of creating one.
    Feed(Spawn(kBoard, 0, 1, "", BoardState("late", 7)));
    auto* board = FindObjectOfType<Scoreboard>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title, "late");
    EXPECT_EQ(board->score, 7);
    EXPECT_TRUE(log_.Contains("hook title none -> late"));
    NetWriter change;
    change.WriteByte(4);
    change.WriteUInt32(kBoard);
    change.WriteByte(0);
    // The size covers the mask and the value: 8 + 4 = 12 bytes. Mask 2 has only the second bit
    // set, so one int32 follows, and the title must keep its earlier value.
    change.WriteUInt16(12);
    change.WriteUInt64(2);
    change.WriteInt32(9);
    Feed(change.bytes());
    EXPECT_EQ(board->score, 9);
    EXPECT_EQ(board->title, "late");
}

TEST_F(ClientTest, OwnPlayerSendsCommandsAndReceivesRpcs) {
    // A pawn's state is its name followed by a bool, so the spawn needs both even when they are
    // empty and false.
    NetWriter pawn = Str("");
    pawn.WriteBool(false);
    Feed(Spawn(kRemotePawn, 3, 0, "Pawn", pawn));
    Pawn* own = FindObjectOfType<Pawn>();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isLocalPlayer());
    EXPECT_EQ(own->transform()->position(), (Vector3{1, 2, 3}));
    // Removes the ready message, so the command is the only entry left.
    fake_->toServer.clear();
    own->CmdSetName("BO");
    ASSERT_EQ(fake_->toServer.size(), 1u);
    // Comparing whole messages ties the client's output to the layout the host tests feed to the
    // server.
    EXPECT_EQ(fake_->toServer[0], Call(kCommand, kRemotePawn, kCmdSetName, Str("BO")));
    EXPECT_EQ(own->playerName, "");  // the body runs on the server only
    Feed(Call(kRpc, kRemotePawn, kRpcSay, Str("hi")));
    EXPECT_TRUE(log_.Contains("say hi"));
}

TEST_F(ClientTest, ACommandOrABadStateThatReachesAClientIsDroppedAndNamed) {
    NetWriter pawn = Str("");
    pawn.WriteBool(false);
    Feed(Spawn(kRemotePawn, 3, 0, "Pawn", pawn));
    Feed(Call(kCommand, kRemotePawn, kCmdSetName, Str("X")));
    EXPECT_TRUE(log_.Contains(LogType::Error, "Command CmdSetName called on client."));
    NetWriter badMask;
    badMask.WriteByte(4);
    badMask.WriteUInt32(kRemotePawn);
    badMask.WriteByte(0);
    // Size 8 fits the mask alone. Bit 5 is beyond the pawn's two variables, so the message fails
    // on its mask and not on its length.
    badMask.WriteUInt16(8);
    badMask.WriteUInt64(1u << 5);
    Feed(badMask.bytes());
    EXPECT_TRUE(log_.Contains("a variable that does not exist"));
    NetWriter bad;  // a bool of 2 in a spawn leaves nothing behind
    bad.WriteString(std::string_view("x"));
    bad.WriteByte(2);
    Feed(Spawn(9, 0, 0, "Pawn", bad));
    // The spawn fails halfway through its state. After a frame only the first pawn may remain.
    engine_.StepFrames(1);
    EXPECT_EQ(Pawns().size(), 1u);
    Feed(Spawn(10, 0, 0, "Nothing", pawn));
    EXPECT_TRUE(log_.Contains("unregistered template \"Nothing\""));
}

TEST_F(ClientTest, ALostLinkSendsTheClientToItsOfflineScene) {
    // Raised by the transport without any StopClient call, so the return to the offline scene is
    // the library's own reaction to the lost link.
    fake_->OnClientDisconnected();
    engine_.StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "NetBoot");
    EXPECT_FALSE(NetworkClient::active());
}

}  // namespace
