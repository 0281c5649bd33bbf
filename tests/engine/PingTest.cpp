// Pings of a relay: against a real relay process, found the way the garage finds it (its server
// list over HTTP, the name resolved), and against a relay in this process to see its links close.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/relay/RelayServer.hpp"
#include "engine/services/CurlHttpClient.hpp"
#include "engine/services/Dns.hpp"
#include "engine/services/Ping.hpp"
#include "tests/engine/ServicesTestSupport.hpp"
#include "tests/support/ChildProcesses.hpp"
#include "tests/support/StepUntil.hpp"

using namespace engine;

namespace {

class PingTest : public ServicesTest {
protected:
    template <class F>
    bool StepUntil(F done) {
        return ::StepUntil(E(), done);
    }
};

TEST_F(PingTest, AServerOfTheDownloadedListIsResolvedAndPinged) {
    ChildProcesses procs(data_.path());
    ASSERT_GT(procs.Start("relay", {QM_RELAY_BINARY, "--port", "0", "--http", "0", "--public-address", "localhost"}),
              0);
    const std::string listAt = procs.AwaitAfter("relay", "server list on ");
    ASSERT_FALSE(listAt.empty()) << procs.Output("relay");

    auto client = std::make_shared<CurlHttpClient>();
    auto download = client->Get(listAt, {}, {});
    ASSERT_TRUE(StepUntil([&] { return download->isDone(); }));
    ASSERT_FALSE(download->response().isError()) << download->response().error;
    const auto info = nlohmann::json::parse(download->response().text)["ServerInfo"];
    EXPECT_EQ(info["IpAddress"], "localhost");
    const auto port = static_cast<uint16_t>(std::stoi(info["Port"].get<std::string>()));

    const auto addresses = Dns::GetHostAddresses(info["IpAddress"]);
    ASSERT_FALSE(addresses.empty());
    EXPECT_EQ(addresses.front(), "127.0.0.1");
    // One ping after another, as a server row does.
    for (int i = 0; i < 3; ++i) {
        auto ping = Ping::Start(addresses.front(), port);
        EXPECT_FALSE(ping->isDone());
        ASSERT_TRUE(StepUntil([&] { return ping->isDone(); }));
        EXPECT_FALSE(ping->failed()) << ping->error();
        EXPECT_GE(ping->time(), 0);
        EXPECT_LT(ping->time(), 1000);
    }
}

TEST_F(PingTest, TheTimeIsTheRoundTripNotTheFrameThatSawIt) {
    // A relay of its own answers at once, whatever this program's frames are doing.
    ChildProcesses procs(data_.path());
    ASSERT_GT(procs.Start("relay", {QM_RELAY_BINARY, "--port", "0"}), 0);
    const std::string bound = procs.AwaitAfter("relay", "listening on 127.0.0.1:");
    ASSERT_FALSE(bound.empty()) << procs.Output("relay");
    const auto port = static_cast<uint16_t>(std::stoi(bound));
    // Frames paced as a player's are: the Pong lands while the program sleeps between frames.
    for (int i = 0; i < 3; ++i) {
        auto ping = Ping::Start("127.0.0.1", port);
        for (int f = 0; f < 100 && !ping->isDone(); ++f) {
            E().Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(ping->isDone());
        EXPECT_FALSE(ping->failed()) << ping->error();
        EXPECT_LT(ping->time(), 15) << "a loopback relay, where frames are 20 ms apart";
    }
}

TEST_F(PingTest, APingFailsWithoutARelayOrAnAddress) {
    // A port bound by a relay that is never serviced: the link cannot open.
    relay::RelayServer deaf;
    ASSERT_TRUE(deaf.Start({}));
    struct Case {
        const char* what;
        std::string ip;
        uint16_t port;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"nobody answers", "127.0.0.1", deaf.port(), "no answer in time"},
        {"a name, not an address", "localhost", deaf.port(), "not an address: localhost"},
        {"an empty address", "", deaf.port(), "not an address: "},
        {"port 0", "127.0.0.1", 0, "not an address: 127.0.0.1"},
    };
    std::vector<std::shared_ptr<Ping>> pings;
    for (const Case& c : cases) pings.push_back(Ping::Start(c.ip, c.port, 0.3));
    ASSERT_TRUE(
        StepUntil([&] { return std::all_of(pings.begin(), pings.end(), [](auto& p) { return p->isDone(); }); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(pings[i]->failed()) << cases[i].what;
        EXPECT_EQ(pings[i]->time(), -1) << cases[i].what;
        EXPECT_EQ(pings[i]->error(), cases[i].error) << cases[i].what;
    }
    EXPECT_TRUE(Dns::GetHostAddresses("").empty());
}

TEST_F(PingTest, APingClosesItsLinkWhenItEndsOrIsDropped) {
    relay::RelayServer relay;
    ASSERT_TRUE(relay.Start({}));
    E().AddHook("test.relay", FramePhase::Input, [&] { relay.Service(0); });

    auto done = Ping::Start("127.0.0.1", relay.port());
    ASSERT_TRUE(StepUntil([&] { return done->isDone(); }));
    EXPECT_FALSE(done->failed()) << done->error();
    ASSERT_TRUE(StepUntil([&] { return relay.sessionCount() == 0; }));

    auto dropped = Ping::Start("127.0.0.1", relay.port());
    ASSERT_TRUE(StepUntil([&] { return relay.sessionCount() == 1; }));
    dropped.reset();
    EXPECT_TRUE(StepUntil([&] { return relay.sessionCount() == 0; }));
}

}  // namespace
