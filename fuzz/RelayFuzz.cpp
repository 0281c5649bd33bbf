// libFuzzer target of the relay's message handler: a stranger's bytes, cut into messages, reach
// a relay that already holds a private room with a client in it and a public room. The stranger
// may speak through two sessions (a second address, or a reconnect once the relay closed one)
// and lets the relay's clock run. Whatever it sends, the relay stays within its memory, keeps its
// limits, and no answer to the stranger carries the private room's password.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayServer.hpp"

using namespace engine;
using namespace engine::relay;

namespace {

constexpr const char* kPassword = "Zq7-private";

std::vector<uint8_t> Message(std::initializer_list<uint8_t> head, std::initializer_list<std::string> strings,
                             std::initializer_list<uint8_t> tail = {}) {
    net::NetWriter w;
    for (uint8_t b : head) w.WriteByte(b);
    for (const std::string& s : strings) w.WriteString(std::string_view(s));
    for (uint8_t b : tail) w.WriteByte(b);
    return w.bytes();
}

void Feed(RelayServer& relay, uint32_t session, const std::vector<uint8_t>& b) {
    relay.ReceiveFrom(session, b.data(), b.size(), 0);
}

uint32_t Address(uint8_t last) { return 127u | static_cast<uint32_t>(last) << 24; }  // 127.0.0.x, network order

bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Debug::SetSink([](const LogEntry&) {});
        return true;
    }();
    (void)quiet;
    double now = 100;
    RelayServer relay;
    relay.SetClock([&] { return now; });

    // The scene the stranger finds: a private room (id 1) with its client, a public room (id 2).
    const uint32_t host = relay.OpenDetachedSession(Address(1));
    const uint32_t client = relay.OpenDetachedSession(Address(1));
    const uint32_t other = relay.OpenDetachedSession(Address(1));
    const auto hello = Message({0x01, kProtocolVersion}, {kDefaultAuthKey});
    for (uint32_t s : {host, client, other}) Feed(relay, s, hello);
    net::NetWriter create;
    create.WriteByte(0x03);
    create.WriteString(std::string_view("Room"));
    create.WriteString(std::string_view("HARBOUR|pw"));
    create.WriteByte(2);
    create.WriteString(std::string_view(kPassword));
    Feed(relay, host, create.bytes());
    net::NetWriter join;
    join.WriteByte(0x04);
    join.WriteUInt32(1);
    join.WriteString(std::string_view(kPassword));
    Feed(relay, client, join.bytes());
    Feed(relay, other, Message({0x03}, {"Open", "HARBOUR|extra"}, {4, 0, 0}));

    bool leaked = false;
    auto answer = [&](const std::vector<uint8_t>& bytes, uint8_t) {
        leaked = leaked || Holds(bytes, kPassword) || bytes.size() > kMaxPacket + 8;
    };
    uint32_t stranger[2] = {relay.OpenDetachedSession(Address(2), answer),
                            relay.OpenDetachedSession(Address(3), answer)};

    // Each message: a control byte (bit 0 the session, bit 1 the channel, the rest the time that
    // passes before it in eighths of a second), a 16-bit length, the bytes.
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t control = data[at];
        const size_t n = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        at += 3;
        now += (control >> 2) / 8.0;
        uint32_t& who = stranger[control & 1];
        if (!relay.hasSession(who)) who = relay.OpenDetachedSession(Address((control & 1) ? 3 : 2), answer);
        relay.ReceiveFrom(who, data + at, n, (control >> 1) & 1);
        at += n;
        if (leaked) std::abort();
    }
    // One session hosts one room; the stranger's two can hold no more than theirs and the scene's.
    if (relay.roomCount() > 4 || relay.sessionCount() > 5 || relay.wrongTryRecords() > 2 * relay.roomCount())
        std::abort();
    return 0;
}
