/*
 * Runs a relay on the loopback and checks what it answers to wrong, silent, flooding and
 * well-behaved peers. A test makes its peers through the fixture, sends hand-built packets, then
 * pumps relay and peers in turn on one thread until the awaited reply lands in an inbox. A bare
 * peer left out of the pumped list therefore neither reads nor acknowledges. The relay's time is
 * the fixture's now_, which stands still unless a test moves it, while waits are bounded by the
 * wall clock or a count of rounds. The transport test puts the game's own transport in the host's
 * place.
 */
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayServer.hpp"
#include "engine/relay/RelayTransport.hpp"
#include "tests/relay/RelayFixture.hpp"

using namespace engine;
using namespace engine::relay;
using net::NetReader;
using net::NetWriter;

namespace {

using namespace relaytest;

// Peer() connects without the hello that Welcomed() sends, so each case chooses what the relay
// hears first. The inbox outlives the link, so the refusal can still be read after the close.
TEST_F(RelayTest, AWrongKeyOrNoHelloClosesThePeer) {
    auto bad = Peer();
    bad->Send(Hello("not the key"));
    PumpUntil({bad.get()}, [&] { return bad->closed; });
    EXPECT_EQ(Reason(bad->Last(Op::Refused)), static_cast<uint8_t>(Refusal::BadKey));

    auto early = Peer();
    early->Send(Op1(Op::ListRooms));  // before its hello
    PumpUntil({early.get()}, [&] { return early->closed; });
    EXPECT_EQ(Reason(early->Last(Op::Refused)), static_cast<uint8_t>(Refusal::NoHello));

    auto silent = Peer();
    // PumpUntil calls this check before each round, so 20 checks make 10 relay seconds, however
    // little real time they take.
    PumpUntil({silent.get()}, [&] {
        now_ += 0.5;  // the relay's clock, not the wall's
        return silent->closed;
    });
    EXPECT_EQ(Reason(silent->Last(Op::Refused)), static_cast<uint8_t>(Refusal::NoHello));
    EXPECT_EQ(relay_.sessionCount(), 0u);
}

TEST_F(RelayTest, RoomsAreListedWithoutTheirPasswordAndJoinedByIdWithIt) {
    auto host = Welcomed();
    const uint32_t room = Host(*host, "s3cret", 3);
    auto lister = Welcomed();
    lister->Send(Op1(Op::ListRooms));
    PumpUntil({host.get(), lister.get()}, [&] { return lister->Got(Op::RoomList); });
    // Last() returns a copy, and naming it keeps the bytes alive while the reader below uses them.
    Bytes list = lister->Last(Op::RoomList);
    // The reply is searched as raw bytes, so the password would be found in whatever field it sat.
    EXPECT_EQ(std::string(list.begin(), list.end()).find("s3cret"), std::string::npos);
    NetReader r(list);
    r.ReadByte();
    ASSERT_EQ(r.ReadUInt16(), 1);
    EXPECT_EQ(r.ReadUInt32(), room);
    EXPECT_EQ(r.ReadString(), "Room");
    EXPECT_EQ(r.ReadString(), "HARBOUR|extra");
    EXPECT_EQ(r.ReadByte(), 3);     // max
    EXPECT_EQ(r.ReadByte(), 1);     // the host
    EXPECT_TRUE(r.ReadBool());      // private
    EXPECT_EQ(r.ReadUInt32(), 1u);  // rooms in the whole list
    // Nothing may be left after the last field, so a field added to the packet fails here.
    EXPECT_TRUE(r.ok() && r.atEnd());

    lister->Send(Join(room, "wrong"));
    PumpUntil({lister.get()}, [&] { return lister->Got(Op::JoinRefused); });
    EXPECT_EQ(Reason(lister->Last(Op::JoinRefused)), static_cast<uint8_t>(JoinRefusal::WrongPassword));
    lister->Send(Join(room, "s3cret"));
    PumpUntil({host.get(), lister.get()}, [&] { return lister->Got(Op::Joined) && host->Got(Op::ClientJoined); });
}

TEST_F(RelayTest, JoinsOfUnknownOrFullRoomsAndAFloodOfWrongPasswordsAreRefused) {
    auto host = Welcomed();
    const uint32_t room = Host(*host, "pw");
    auto a = Welcomed(), b = Welcomed();
    a->Send(Join(room + 50, "pw"));
    PumpUntil({a.get()}, [&] { return a->Got(Op::JoinRefused); });
    EXPECT_EQ(Reason(a->Last(Op::JoinRefused)), static_cast<uint8_t>(JoinRefusal::UnknownRoom));
    a->inbox.clear();
    a->Send(Join(room, "pw"));
    PumpUntil({host.get(), a.get()}, [&] { return a->Got(Op::Joined); });
    b->Send(Join(room, "pw"));  // a room of two holds its host and one client
    PumpUntil({b.get()}, [&] { return b->Got(Op::JoinRefused); });
    EXPECT_EQ(Reason(b->Last(Op::JoinRefused)), static_cast<uint8_t>(JoinRefusal::RoomFull));

    auto guesser = Welcomed();
    // 40 wrong guesses and the right password make 41 joins on one reliable channel, so they
    // arrive in order. The first 5 get WrongPassword, the other 35 and the right one TooManyTries:
    // 5 + 36 = 41. The room is already full, yet no answer is RoomFull, so tries and password are
    // checked before the free place.
    for (int i = 0; i < 40; ++i) guesser->Send(Join(room, "guess" + std::to_string(i)));
    guesser->Send(Join(room, "pw"));
    // A fixed number of rounds, because the replies are counted and one too many must show up as
    // well.
    Pump({host.get(), a.get(), guesser.get()}, 60);
    int wrong = 0, capped = 0;
    for (const Bytes& m : guesser->inbox)
        if (m[0] == static_cast<uint8_t>(Op::JoinRefused)) {
            wrong += m[1] == static_cast<uint8_t>(JoinRefusal::WrongPassword);
            capped += m[1] == static_cast<uint8_t>(JoinRefusal::TooManyTries);
        }
    EXPECT_EQ(wrong, 5);
    EXPECT_EQ(capped, 36);  // the right password no longer helps
    EXPECT_FALSE(guesser->Got(Op::Joined));
}

// A guesser that stays while rooms come and go keeps a record only of the rooms that still exist.
TEST_F(RelayTest, WrongTriesAtRoomsThatClosedAreForgotten) {
    // The fixture's constructor has already started the relay with its own limits. Peers are made
    // after the restart, since they take relay_.port() when they are built.
    relay_.Stop();
    RelayConfig c;
    c.maxRooms = 4;
    ASSERT_TRUE(relay_.Start(c)) << relay_.error();
    auto host = Welcomed(), guesser = Welcomed();
    for (int i = 0; i < 30; ++i) {
        // Got() and Last() search the whole inbox. A Created or JoinRefused from the round before
        // would end the wait at once, and Host() would return the closed room's id.
        host->inbox.clear();
        guesser->inbox.clear();
        const uint32_t room = Host(*host, "pw");
        guesser->Send(Join(room, "guess"));
        PumpUntil({host.get(), guesser.get()}, [&] { return guesser->Got(Op::JoinRefused); });
        // Tries count for each room separately. Were they added up over the rooms, the sixth round
        // would already answer TooManyTries.
        ASSERT_EQ(Reason(guesser->Last(Op::JoinRefused)), static_cast<uint8_t>(JoinRefusal::WrongPassword));
        host->Send(Op1(Op::Leave));
        Pump({host.get(), guesser.get()}, 5);
    }
    // The guesser failed at 30 rooms, one after another, so without forgetting there would be 30
    // records against a limit of 4.
    EXPECT_LE(relay_.wrongTryRecords(), c.maxRooms);
    EXPECT_EQ(relay_.roomCount(), 0u);
}

// A host that stops reading (and acknowledging) while its client keeps sending: what waits for
// it is capped, then it is dropped like a host that left, and its client goes on.
TEST_F(RelayTest, APeerThatNeverReadsIsDroppedOnceTooMuchWaitsForIt) {
    relay_.Stop();
    RelayConfig c;
    c.maxQueuedBytes = 256 << 10;
    ASSERT_TRUE(relay_.Start(c)) << relay_.error();
    auto host = Welcomed();
    const uint32_t room = Host(*host);
    auto client = Welcomed();
    client->Send(Join(room));
    PumpUntil({host.get(), client.get()}, [&] { return client->Got(Op::Joined); });

    // 64 frames of 8,000 bytes are 512,000 bytes against a cap of 256 << 10 = 262,144, so little
    // more than half of them are enough to pass it.
    Bytes frame(8000, 0x55);
    frame[0] = static_cast<uint8_t>(Op::ToHost);
    for (int i = 0; i < 64; ++i) client->Send(frame);  // twice the cap; the host reads none of it
    // PumpUntil would check only the end state. This loop also checks after each round that the
    // cap holds, and so needs a time limit of its own.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!client->Got(Op::RoomClosed) && std::chrono::steady_clock::now() < end) {
        Pump({client.get()});
        EXPECT_LE(relay_.queuedBytes(), c.maxQueuedBytes);
    }
    ASSERT_TRUE(client->Got(Op::RoomClosed)) << "the silent host was not dropped";
    EXPECT_EQ(relay_.roomCount(), 0u);
    EXPECT_EQ(relay_.sessionCount(), 1u);
    EXPECT_LT(relay_.queuedBytes(), size_t{1000}) << "what waited for the host went with it";
    // The answer shows that the client's session outlived the room it was in.
    client->Send(Op1(Op::ListRooms));
    PumpUntil({client.get()}, [&] { return client->Got(Op::RoomList); });
}

TEST_F(RelayTest, FramesGoOnlyInsideARoomAndLeavingIsTold) {
    auto host = Welcomed();
    const uint32_t room = Host(*host);
    auto client = Welcomed(), stranger = Welcomed();
    client->Send(Join(room));
    PumpUntil({host.get(), client.get()}, [&] { return host->Got(Op::ClientJoined); });
    const Bytes joined = client->Last(Op::Joined);
    NetReader j(joined);
    j.ReadByte();
    j.ReadUInt32();
    const uint32_t clientId = j.ReadUInt32();

    stranger->Send({static_cast<uint8_t>(Op::ToHost), 42});  // not in the room: dropped
    client->Send({static_cast<uint8_t>(Op::ToHost), 7, 8});
    PumpUntil({host.get(), client.get(), stranger.get()}, [&] { return host->Got(Op::FromClient); });
    const Bytes frame = host->Last(Op::FromClient);
    // The relay swaps the client's op byte for its own and puts the sender's id before the
    // payload: op, id, 7, 8.
    NetReader f(frame);
    f.ReadByte();
    EXPECT_EQ(f.ReadUInt32(), clientId);
    EXPECT_EQ(f.ReadByte(), 7);
    EXPECT_EQ(f.ReadByte(), 8);
    EXPECT_TRUE(f.atEnd());
    // Last() shows only the newest frame, so counting is what reveals a stranger's frame that came
    // before it.
    int fromClient = 0;
    for (const Bytes& m : host->inbox) fromClient += m[0] == static_cast<uint8_t>(Op::FromClient);
    EXPECT_EQ(fromClient, 1);

    // Downwards the host names the receiver after the op. The relay takes the id off again, so the
    // client gets FromHost and 9 alone.
    NetWriter down;
    down.WriteByte(static_cast<uint8_t>(Op::ToClient));
    down.WriteUInt32(clientId);
    down.WriteByte(9);
    host->Send(down.bytes());
    PumpUntil({host.get(), client.get()}, [&] { return client->Got(Op::FromHost); });
    EXPECT_EQ(client->Last(Op::FromHost), (Bytes{static_cast<uint8_t>(Op::FromHost), 9}));

    client->Send(Op1(Op::Leave));
    PumpUntil({host.get(), client.get()}, [&] { return host->Got(Op::ClientLeft); });
    client->Send(Join(room));
    PumpUntil({host.get(), client.get()}, [&] { return client->inbox.size() >= 3; });
    // Unlike Op::Leave, which gives up the room but keeps the link, this cuts the host's link. The
    // relay has to close the room for it.
    host->Leave();
    PumpUntil({client.get()}, [&] { return client->Got(Op::RoomClosed); });
    EXPECT_EQ(relay_.roomCount(), 0u);
}

TEST_F(RelayTest, GarbageOversizedAndFloodsCloseThatPeerOnlyAndNothingIsLeftBehind) {
    auto host = Welcomed();
    const uint32_t room = Host(*host);
    auto client = Welcomed();
    client->Send(Join(room));
    PumpUntil({host.get(), client.get()}, [&] { return client->Got(Op::Joined); });

    std::vector<std::unique_ptr<RawPeer>> bad;
    // The third case gives a length of FF FF with no bytes behind it. In the fourth, C3 opens a
    // two-byte UTF-8 character, but 28 is no continuation byte (80 to BF).
    const Bytes cases[] = {
        {0xFF, 1, 2, 3},                                                        // unknown kind
        Bytes(kMaxPacket + 1, 0x06),                                            // oversized
        {static_cast<uint8_t>(Op::Hello), kProtocolVersion, 0xFF, 0xFF},        // a key longer than the packet
        {static_cast<uint8_t>(Op::Hello), kProtocolVersion, 3, 0, 0xC3, 0x28},  // bad UTF-8
    };
    for (const Bytes& c : cases) {
        bad.push_back(Peer());
        bad.back()->Send(c);
    }
    auto flooder = Welcomed();
    // now_ does not move in this test, so the flooder's allowance gets no refill while the
    // requests are handled.
    for (int i = 0; i < 2000; ++i) flooder->Send(Op1(Op::ListRooms));
    auto hoarder = Welcomed();
    Host(*hoarder);
    // A refused Create is answered with JoinRefused too. The hoarder's first room stays, which is
    // why two rooms are counted below.
    hoarder->Send(Create("Second", "X|extra", 2));  // one hosted room per session
    std::vector<RawPeer*> all{host.get(), client.get(), flooder.get(), hoarder.get()};
    for (auto& b : bad) all.push_back(b.get());
    PumpUntil(all, [&] {
        for (auto& b : bad)
            if (!b->closed) return false;
        return flooder->closed && hoarder->Got(Op::JoinRefused);
    });
    EXPECT_EQ(Reason(flooder->Last(Op::Refused)), static_cast<uint8_t>(Refusal::RateLimit));
    EXPECT_EQ(relay_.roomCount(), 2u);

    // The room of the well-behaved pair still works.
    client->Send({static_cast<uint8_t>(Op::ToHost), 1});
    PumpUntil({host.get(), client.get()}, [&] { return host->Got(Op::FromClient); });
    hoarder->Leave();
    host->Leave();
    client->Leave();
    // The peers have cut their links, so only the relay still runs, and it needs some rounds to
    // take in the disconnects.
    Pump({}, 50);
    EXPECT_EQ(relay_.roomCount(), 0u);
    EXPECT_EQ(relay_.sessionCount(), 0u);
}

// Peer() is enough here: a ping is answered before any hello, where a request for the list is
// refused with NoHello.
TEST_F(RelayTest, PingIsAnsweredWithItsToken) {
    auto p = Peer();
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Ping));
    w.WriteUInt32(0xABCD);
    p->Send(w.bytes());
    PumpUntil({p.get()}, [&] { return p->Got(Op::Pong); });
    const Bytes pong = p->Last(Op::Pong);
    NetReader r(pong);
    r.ReadByte();
    EXPECT_EQ(r.ReadUInt32(), 0xABCDu);
}

}  // namespace

// The game's transport holds a frame's messages to one room member back and sends them as one
// relay frame: a frame of a thousand messages reaches the other side whole and in order, and the
// relay, which counts frames, keeps the peer.
TEST_F(RelayTest, TheTransportSendsAFramesMessagesTogetherAndTheOtherSideTakesThemApart) {
    LogCapture log;
    RelayTransport host;
    host.serverPort = relay_.port();
    host.ConnectToRelay();
    // The transport is no RawPeer, so the fixture's Pump() would run the relay without polling
    // this host.
    auto pump = [&] {
        relay_.Service(1);
        host.Poll();
    };
    for (int i = 0; i < 300 && !host.isAuthenticated(); ++i) pump();
    ASSERT_TRUE(host.isAuthenticated());
    std::vector<int> joined;
    std::vector<Bytes> got;
    host.OnServerConnected = [&](int id) { joined.push_back(id); };
    host.OnServerDataReceived = [&](int, const uint8_t* d, size_t n, int) { got.emplace_back(d, d + n); };
    ASSERT_TRUE(host.ServerStart());
    for (int i = 0; i < 100; ++i) pump();
    auto guest = Welcomed();
    guest->Send(Op1(Op::ListRooms));
    PumpUntil({guest.get()}, [&] { return guest->Got(Op::RoomList); });
    const Bytes rooms = guest->Last(Op::RoomList);
    // The guest learns the room's id from the list: after the op byte and the 16-bit count, the
    // next 32 bits are the first room's id.
    NetReader list(rooms);
    list.ReadByte();
    list.ReadUInt16();
    guest->Send(Join(list.ReadUInt32()));
    for (int i = 0; i < 300 && joined.empty(); ++i) pump(), guest->Service();
    ASSERT_EQ(joined.size(), 1u);

    for (uint32_t i = 0; i < 1000; ++i) {
        NetWriter m;
        m.WriteUInt32(i);
        host.ServerSend(joined[0], m.bytes().data(), m.size(), 0);
    }
    host.Flush();
    std::vector<uint32_t> order;
    for (int i = 0; i < 300 && order.size() < 1000; ++i) {
        pump();
        guest->Service();
        // The order is rebuilt from the whole inbox each round; without the clear, a frame seen in
        // two rounds would count twice.
        order.clear();
        for (const Bytes& frame : guest->inbox) {
            if (frame.empty() || frame[0] != static_cast<uint8_t>(Op::FromHost)) continue;
            // Behind the op byte the frame is a run of messages, each a 16-bit length and that
            // many bytes. Message 5 is the length 4 and then the number 5 in four bytes.
            NetReader r(frame.data() + 1, frame.size() - 1);
            while (r.ok() && !r.atEnd()) {
                NetReader one = r.Sub(r.ReadUInt16());
                order.push_back(one.ReadUInt32());
            }
        }
    }
    ASSERT_EQ(order.size(), 1000u);
    for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(order[i], i);
    EXPECT_FALSE(guest->Got(Op::RoomClosed));
    EXPECT_TRUE(host.isAuthenticated()) << "a thousand messages are a handful of frames";

    // A broken frame from a client: what comes before the fault is taken, the rest dropped.
    guest->Send({static_cast<uint8_t>(Op::ToHost), 3, 0, 'a', 'b', 'c', 2, 0, 'd', 'e', 9, 0, 'x'});
    // The frame holds the lengths 3 with abc, 2 with de, and 9 with a single x behind it. The
    // third asks for more than is left, so only two messages reach the callback.
    for (int i = 0; i < 300 && got.size() < 2; ++i) pump(), guest->Service();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(got[1], (Bytes{'d', 'e'}));
    EXPECT_TRUE(log.Contains("dropped the rest of a broken frame from client"));
}

// A host sends every client frames of its own: with three clients its allowance is three times a
// peer's, and past that it is closed like any flooding peer.
TEST_F(RelayTest, AHostsAllowanceGrowsWithTheClientsInItsRoom) {
    auto host = Welcomed();
    const uint32_t room = Host(*host, "", 4);
    std::vector<std::unique_ptr<RawPeer>> clients;
    std::vector<RawPeer*> all{host.get()};
    for (int i = 0; i < 3; ++i) {
        clients.push_back(Welcomed());
        clients.back()->Send(Join(room));
        all.push_back(clients.back().get());
        PumpUntil(all, [&] { return clients.back()->Got(Op::Joined); });
    }
    auto toClient = [](uint32_t client) {
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(Op::ToClient));
        w.WriteUInt32(client);
        w.WriteByte(1);
        return w.bytes();
    };
    // The bucket fills with time; then a burst of 2,000 frames, more than any single peer may send at once.
    now_ += 10;
    // The whole burst is queued before the relay runs again and its clock then stands still, so
    // what the bucket already holds must cover it.
    for (int i = 0; i < 2000; ++i) host->Send(toClient(1));
    Pump(all, 60);
    EXPECT_FALSE(host->closed);
    // Another 3,000 at once empties even a host's bucket.
    for (int i = 0; i < 3000; ++i) host->Send(toClient(1));
    // No relay time has passed since the first burst, so nothing was refilled: 5,000 frames now
    // fall on one instant.
    PumpUntil(all, [&] { return host->closed; });
    EXPECT_EQ(Reason(host->Last(Op::Refused)), static_cast<uint8_t>(Refusal::RateLimit));
}
