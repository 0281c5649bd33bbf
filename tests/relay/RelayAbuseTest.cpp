// What strangers and ordinary growth can do to a relay: more rooms than one packet holds, wrong
// passwords from reconnecting guessers, slots taken by forged connects and idle sessions, and a
// peer sending more bytes than a game does.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/relay/RelayTransport.hpp"
#include "tests/relay/RelayFixture.hpp"

using namespace engine;
using namespace engine::relay;
using namespace relaytest;

namespace {

struct Listed {
    uint32_t id;
    int max, current;
};

// The rooms of one list as the relay sent them: the first packet, then every part that follows.
std::vector<Listed> ReadList(const std::vector<Bytes>& inbox, uint32_t* total = nullptr, size_t* parts = nullptr) {
    std::vector<Listed> rooms;
    size_t n = 0;
    for (const Bytes& m : inbox) {
        if (m.empty() || (m[0] != static_cast<uint8_t>(Op::RoomList) && m[0] != static_cast<uint8_t>(Op::RoomListMore)))
            continue;
        NetReader r(m);
        r.ReadByte();
        const uint16_t count = r.ReadUInt16();
        for (uint16_t i = 0; i < count; ++i) {
            Listed room{r.ReadUInt32(), 0, 0};
            r.ReadString();
            r.ReadString();
            room.max = r.ReadByte();
            room.current = r.ReadByte();
            r.ReadBool();
            rooms.push_back(room);
        }
        if (m[0] == static_cast<uint8_t>(Op::RoomList)) {
            const uint32_t all = r.ReadUInt32();
            if (total) *total = all;
        }
        EXPECT_TRUE(r.ok() && r.atEnd());
        ++n;
    }
    if (parts) *parts = n;
    return rooms;
}

size_t Count(const std::vector<Bytes>& inbox, Op op) {
    return static_cast<size_t>(std::count_if(
        inbox.begin(), inbox.end(), [&](const Bytes& m) { return !m.empty() && m[0] == static_cast<uint8_t>(op); }));
}

}  // namespace

// 300 rooms with the longest names and data a room may have, one in three full: every room is
// listed, those a player can join first, in several packets; the newest is joined from the list;
// the game's transport shows the list once its last part has come; a reader that knows only the
// first packet still reads it whole. Lists cost their bytes from the asker's allowance: one asked
// for over and over is answered as far as that goes, and the asker stays.
TEST_F(RelayTest, EveryRoomIsListedThoseThatCanBeJoinedFirstAndTheNewestJoins) {
    constexpr int kRooms = 300;
    relay_.Stop();
    RelayConfig c;
    c.maxRoomSize = 4;
    ASSERT_TRUE(relay_.Start(c)) << relay_.error();
    auto feed = [&](uint32_t session, const Bytes& b) { relay_.ReceiveFrom(session, b.data(), b.size(), 0); };
    const std::string data = "HARBOUR|" + std::string(kMaxRoomData - 8, 'x');
    std::set<uint32_t> full;
    uint32_t newest = 0;
    for (int i = 0; i < kRooms; ++i) {
        const uint32_t host = relay_.OpenDetachedSession(Address("127.0.0.4", 0).host);
        feed(host, Hello(kDefaultAuthKey));
        feed(host, Create(std::string(kMaxRoomName - 4, 'R') + std::to_string(1000 + i), data, 2));
        newest = static_cast<uint32_t>(relay_.roomCount());  // room ids count from 1
        if (i % 3 == 0) {
            const uint32_t guest = relay_.OpenDetachedSession(Address("127.0.0.4", 0).host);
            feed(guest, Hello(kDefaultAuthKey));
            feed(guest, Join(newest));
            full.insert(newest);
        }
    }
    ASSERT_EQ(relay_.roomCount(), static_cast<size_t>(kRooms));

    auto lister = Welcomed();
    lister->Send(Op1(Op::ListRooms));
    uint32_t total = 0;
    size_t parts = 0;
    PumpUntil({lister.get()}, [&] { return ReadList(lister->inbox).size() == kRooms; });
    const std::vector<Listed> rooms = ReadList(lister->inbox, &total, &parts);
    EXPECT_EQ(total, static_cast<uint32_t>(kRooms));
    EXPECT_GT(parts, 3u);
    std::set<uint32_t> ids;
    for (size_t i = 0; i < rooms.size(); ++i) {
        ids.insert(rooms[i].id);
        EXPECT_EQ(full.count(rooms[i].id) == 1, i >= kRooms - full.size()) << "room " << rooms[i].id << " at " << i;
        EXPECT_EQ(rooms[i].current, full.count(rooms[i].id) ? 2 : 1);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kRooms));
    ASSERT_TRUE(ids.count(newest));
    lister->Send(Join(newest));
    PumpUntil({lister.get()}, [&] { return lister->Got(Op::Joined); });

    // The first packet alone, as a reader that knows no more parts reads it.
    const Bytes first = lister->Last(Op::RoomList);
    NetReader r(first);
    r.ReadByte();
    const uint16_t inFirst = r.ReadUInt16();
    EXPECT_GT(inFirst, 0);
    EXPECT_LE(first.size(), kMaxPacket);

    RelayTransport game;
    game.serverPort = relay_.port();
    int updates = 0;
    game.OnRoomListUpdated = [&] { ++updates; };
    game.ConnectToRelay();
    for (int i = 0; i < 300 && !game.isAuthenticated(); ++i) relay_.Service(1), game.Poll();
    game.RequestRoomList();
    for (int i = 0; i < 300 && updates == 0; ++i) relay_.Service(1), game.Poll();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(game.rooms().size(), static_cast<size_t>(kRooms));

    auto asker = Welcomed();
    for (int i = 0; i < 40; ++i) asker->Send(Op1(Op::ListRooms));
    asker->Send(Ping());  // answered after every list that is answered
    PumpUntil({asker.get()}, [&] { return asker->Got(Op::Pong) || asker->closed; });
    const size_t answered = Count(asker->inbox, Op::RoomList);
    EXPECT_GE(answered, 5u);
    EXPECT_LE(answered, 15u) << "each list is about 100 kB, the allowance 1 MiB at once";
    EXPECT_FALSE(asker->closed);
}

// Wrong passwords count per address and room across sessions; after five, each try waits twice
// as long as the last. The right password from another address joins at once, and the log says
// a wrong password apart from too many tries.
TEST_F(RelayTest, WrongPasswordsCountPerAddressAcrossSessionsWithAGrowingWait) {
    LogCapture log;
    auto host = Welcomed();
    const uint32_t room = Host(*host, "1234", 4);
    auto guess = [&](RawPeer& p, const std::string& password) {
        p.inbox.clear();
        p.Send(Join(room, password));
        PumpUntil({host.get(), &p}, [&] { return p.Got(Op::JoinRefused) || p.Got(Op::Joined); });
        return p.Got(Op::Joined) ? uint8_t{255} : Reason(p.Last(Op::JoinRefused));
    };
    const auto wrong = static_cast<uint8_t>(JoinRefusal::WrongPassword);
    const auto tooMany = static_cast<uint8_t>(JoinRefusal::TooManyTries);
    {
        auto first = Welcomed("127.0.0.2");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(guess(*first, "000" + std::to_string(i)), wrong);
    }
    auto again = Welcomed("127.0.0.2");  // a new session from the same address
    EXPECT_EQ(guess(*again, "0005"), tooMany);
    EXPECT_EQ(guess(*again, "1234"), tooMany) << "while it waits, the right password does not help that address";
    auto player = Welcomed("127.0.0.3");
    EXPECT_EQ(guess(*player, "1234"), 255) << "the room is not locked for others";

    const struct {
        double wait;
        const char* password;
        uint8_t answer;
    } steps[] = {
        {1.1, "0006", wrong},                          // the first wait is 1 s; this wrong try makes the next 2 s
        {1.1, "0007", tooMany}, {1.0, "0008", wrong},  // 4 s from here
        {3.9, "1234", tooMany}, {0.2, "1234", 255},
    };
    for (const auto& step : steps) {
        now_ += step.wait;
        EXPECT_EQ(guess(*again, step.password), step.answer) << step.password << " after " << step.wait << " s";
    }
    EXPECT_TRUE(log.Contains("refused 127.0.0.2: wrong password (5 of 5), next try in 1 s"));
    EXPECT_TRUE(log.Contains("refused 127.0.0.2: too many wrong passwords"));
    EXPECT_FALSE(log.Contains("1234"));
}

// A burst of 10,000 forged connects and 2,000 sessions from 127.0.0.2 take no more than that
// address's share of links; the forged ones end without a word once the hello's time has gone,
// and a player from 127.0.0.3 is welcomed while the crowd still knocks.
TEST_F(RelayTest, OneAddressCannotTakeTheSlotsOfAnother) {
    RelayConfig c;
    {
        Forger forger("127.0.0.2");
        for (uint32_t i = 1; i <= 10000; ++i) {
            forger.Connect(relay_.port(), i);
            if (i % 500 == 0) Pump({}, 2);
        }
        Pump({}, 50);
    }
    EXPECT_GE(relay_.linkCount(), c.maxPeersPerAddress / 2) << "the burst reached the relay";
    EXPECT_LE(relay_.linkCount(), c.maxPeersPerAddress);
    now_ += 1;
    Pump({}, 2);
    now_ += c.helloSeconds + 1;
    Pump({}, 2);
    EXPECT_EQ(relay_.linkCount(), 0u) << "half-open links end once the hello's time has gone";

    Crowd crowd(relay_.port(), "127.0.0.2", 2000);
    auto until = [&](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            relay_.Service(1);
            crowd.Service();
        }
    };
    until([&] { return crowd.welcomed >= c.maxPeersPerAddress; });
    EXPECT_EQ(crowd.welcomed, c.maxPeersPerAddress);
    EXPECT_EQ(relay_.sessionsFrom("127.0.0.2"), c.maxPeersPerAddress);

    RawPeer player(relay_.port(), "127.0.0.3");
    bool asked = false;
    until([&] {
        player.Service();
        if (player.connected && !std::exchange(asked, true)) player.Send(Hello(kDefaultAuthKey));
        return player.Got(Op::Welcome);
    });
    EXPECT_TRUE(player.Got(Op::Welcome));
    EXPECT_EQ(relay_.sessionsFrom("127.0.0.2"), c.maxPeersPerAddress);
}

// Frames well under the message rate but of 16 KiB each: the byte allowance (1 MiB at once,
// 256 KiB a second) closes a peer that sends more, and a host's grows with its clients.
TEST_F(RelayTest, APeerSendingMoreBytesThanAGameDoesIsClosed) {
    auto host = Welcomed();
    const uint32_t room = Host(*host, "", 3);
    auto client = Welcomed();
    client->Send(Join(room));
    PumpUntil({host.get(), client.get()}, [&] { return client->Got(Op::Joined); });
    Bytes big(kMaxPacket, 0x55);
    big[0] = static_cast<uint8_t>(Op::ToHost);
    size_t sent = 0;
    auto send = [&](int frames) {
        for (int i = 0; i < frames; ++i) client->Send(big, 1);
        sent += static_cast<size_t>(frames);
        PumpUntil({host.get(), client.get()},
                  [&] { return Count(host->inbox, Op::FromClient) == sent || client->closed; });
    };
    send(60);  // 960 KiB at once
    EXPECT_FALSE(client->closed);
    now_ += 1;
    send(16);  // what a second brings back
    EXPECT_FALSE(client->closed);
    sent += 8;
    for (int i = 0; i < 8; ++i) client->Send(big, 1);
    PumpUntil({host.get(), client.get()}, [&] { return client->closed; });
    EXPECT_EQ(Reason(client->Last(Op::Refused)), static_cast<uint8_t>(Refusal::RateLimit));
    EXPECT_TRUE(host->Got(Op::FromClient));
}
