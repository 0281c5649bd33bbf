#include <gtest/gtest.h>

#include <enet/enet.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayServer.hpp"

using namespace engine;
using namespace engine::relay;
using net::NetReader;
using net::NetWriter;

namespace {

using Bytes = std::vector<uint8_t>;

// A bare ENet peer that says exactly what a test tells it.
class RawPeer {
public:
    explicit RawPeer(uint16_t port) {
        host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, kChannels, 0);
    }
    ~RawPeer() {
        if (peer_ && connected) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    void Send(const Bytes& b, uint8_t channel = 0) {
        ENetPacket* p = enet_packet_create(b.data(), b.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, channel, p);
        enet_host_flush(host_);
    }
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) closed = true, connected = false;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                inbox.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
        }
    }
    /// The last message received of this kind, or empty.
    Bytes Last(Op op) const {
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
            if (!it->empty() && (*it)[0] == static_cast<uint8_t>(op)) return *it;
        return {};
    }
    bool Got(Op op) const { return !Last(op).empty(); }
    void Leave() {
        enet_peer_disconnect_now(peer_, 0);
        connected = false;
    }

    bool connected = false, closed = false;
    std::vector<Bytes> inbox;

private:
    ENetHost* host_;
    ENetPeer* peer_;
};

Bytes Hello(const std::string& key) {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Hello));
    w.WriteByte(kProtocolVersion);
    w.WriteString(std::string_view(key));
    return w.bytes();
}

Bytes Create(const std::string& name, const std::string& data, uint8_t size, const std::string& password = "") {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Create));
    w.WriteString(std::string_view(name));
    w.WriteString(std::string_view(data));
    w.WriteByte(size);
    w.WriteString(std::string_view(password));
    return w.bytes();
}

Bytes Join(uint32_t room, const std::string& password = "") {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Join));
    w.WriteUInt32(room);
    w.WriteString(std::string_view(password));
    return w.bytes();
}

Bytes Op1(Op op) { return {static_cast<uint8_t>(op)}; }

class RelayTest : public ::testing::Test {
protected:
    RelayTest() {
        enet_initialize();
        relay_.SetClock([this] { return now_; });
        RelayConfig c;
        c.maxRoomSize = 4;
        EXPECT_TRUE(relay_.Start(c)) << relay_.error();
    }
    std::unique_ptr<RawPeer> Peer() {
        auto p = std::make_unique<RawPeer>(relay_.port());
        for (int i = 0; i < 200 && !p->connected; ++i) Pump({p.get()});
        EXPECT_TRUE(p->connected);
        return p;
    }
    std::unique_ptr<RawPeer> Welcomed() {
        auto p = Peer();
        p->Send(Hello(kDefaultAuthKey));
        PumpUntil({p.get()}, [&] { return p->Got(Op::Welcome); });
        return p;
    }
    void Pump(std::vector<RawPeer*> peers, int rounds = 1) {
        for (int i = 0; i < rounds; ++i) {
            relay_.Service(1);
            for (RawPeer* p : peers) p->Service();
        }
    }
    template <class F> void PumpUntil(std::vector<RawPeer*> peers, F done, int line = __builtin_LINE()) {
        for (int i = 0; i < 300 && !done(); ++i) Pump(peers);
        EXPECT_TRUE(done()) << "waited from line " << line;
    }
    uint32_t Host(RawPeer& p, const std::string& password = "", uint8_t size = 2) {
        p.Send(Create("Room", "HARBOUR|extra", size, password));
        PumpUntil({&p}, [&] { return p.Got(Op::Created); });
        const Bytes created = p.Last(Op::Created);
        NetReader r(created);
        r.ReadByte();
        return r.ReadUInt32();
    }
    static uint8_t Reason(const Bytes& b) { return b.size() > 1 ? b[1] : 255; }

    double now_ = 100;
    RelayServer relay_;
};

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
    Bytes list = lister->Last(Op::RoomList);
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
    for (int i = 0; i < 40; ++i) guesser->Send(Join(room, "guess" + std::to_string(i)));
    guesser->Send(Join(room, "pw"));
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
    NetReader f(frame);
    f.ReadByte();
    EXPECT_EQ(f.ReadUInt32(), clientId);
    EXPECT_EQ(f.ReadByte(), 7);
    EXPECT_EQ(f.ReadByte(), 8);
    EXPECT_TRUE(f.atEnd());
    int fromClient = 0;
    for (const Bytes& m : host->inbox) fromClient += m[0] == static_cast<uint8_t>(Op::FromClient);
    EXPECT_EQ(fromClient, 1);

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
    const Bytes cases[] = {
        {0xFF, 1, 2, 3},                                     // unknown kind
        Bytes(kMaxPacket + 1, 0x06),                         // oversized
        {static_cast<uint8_t>(Op::Hello), kProtocolVersion, 0xFF, 0xFF},  // a key longer than the packet
        {static_cast<uint8_t>(Op::Hello), kProtocolVersion, 3, 0, 0xC3, 0x28},  // bad UTF-8
    };
    for (const Bytes& c : cases) {
        bad.push_back(Peer());
        bad.back()->Send(c);
    }
    auto flooder = Welcomed();
    for (int i = 0; i < 2000; ++i) flooder->Send(Op1(Op::ListRooms));
    auto hoarder = Welcomed();
    Host(*hoarder);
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
    Pump({}, 50);
    EXPECT_EQ(relay_.roomCount(), 0u);
    EXPECT_EQ(relay_.sessionCount(), 0u);
}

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
