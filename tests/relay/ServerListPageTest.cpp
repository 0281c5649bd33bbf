// The relay's server-list page, fetched the way the game fetches it and by clients that are
// slow, greedy or odd; and the list file the relay writes for another web server.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.hpp"
#include "engine/relay/ServerListPage.hpp"
#include "engine/services/CurlHttpClient.hpp"
#include "tests/support/ChildProcesses.hpp"
#include "tests/support/LoopbackTcp.hpp"
#include "tests/support/TestDataFolder.hpp"

using namespace engine;
using namespace engine::relay;

namespace {

// The same text is served and compared, so the checks hold whatever its exact layout is.
const std::string kList = ServerListJson("Relay", "relay.example", 7777, 7777);

// Sends a whole request from `from` and reads the answer until the page closes the link.
std::string Exchange(const char* from, uint16_t port, const std::string& request) {
    TcpLink link(from, port);
    // Neither bracketed text can pass for an HTTP answer, so a link that failed or stayed open
    // fails the caller's check and is named in its message.
    if (!link.ok() || !link.Send(request)) return "(no link)";
    return link.ReadUntilClosed(10).value_or("(still open)");
}

bool IsTheList(const std::string& answer) {
    // The list must be the tail of the answer, whatever headers come before it. The size is
    // checked first because the subtraction would wrap around for an answer shorter than the list.
    return answer.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && answer.size() > kList.size() &&
           answer.compare(answer.size() - kList.size(), kList.size(), kList) == 0;
}

TEST(ServerListPage, ServesOneServerInTheListFormatAndStopsAtOnce) {
    ServerListPage page;
    // Port 0 lets the system choose a free port, which page.port() then gives.
    ASSERT_TRUE(page.Start("127.0.0.1", 0, ServerListJson("East|West", "relay.example", 7777, 7778)));
    CurlHttpClient client;
    const HttpResponse r =
        client.GetBlocking("http://127.0.0.1:" + std::to_string(page.port()) + "/", HttpOptions::Short());
    ASSERT_EQ(r.outcome, HttpOutcome::Success) << r.error;
    const auto list = nlohmann::json::parse(r.text);
    EXPECT_EQ(list["ServerInfo"]["Name"], "East/West");  // a '|' would make a second server
    EXPECT_EQ(list["ServerInfo"]["IpAddress"], "relay.example");
    EXPECT_EQ(list["ServerInfo"]["Port"], "7777");
    EXPECT_EQ(list["ServerInfo"]["SecondPort"], "7778");
    EXPECT_EQ(list["Text"], "");
    page.Stop();

    // Stopped before its thread got going: it must still end.
    for (int i = 0; i < 20; ++i) {
        // Whether Stop() overtakes the thread is a matter of timing, hence twenty tries. A stop
        // that got lost would hang the test here.
        ServerListPage quick;
        ASSERT_TRUE(quick.Start("127.0.0.1", 0, "{}"));
        quick.Stop();
    }
}

TEST(ServerListPage, AnswersTheListAtItsTwoPathsAndAPlainStatusToAnythingElse) {
    ServerListPage page;
    ASSERT_TRUE(page.Start("127.0.0.1", 0, kList));
    // HEAD is a 200 without the list, since its answer has no body. The last request has no blank
    // line to end it, so the page must refuse it by its size alone.
    const struct {
        std::string request;
        const char* status;
        bool list;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: relay\r\n\r\n", "200 OK", true},
        {"GET /QuellmarkServerList.txt?fresh=1 HTTP/1.0\r\n\r\n", "200 OK", true},
        {"HEAD / HTTP/1.1\r\n\r\n", "200 OK", false},
        {"GET /../etc/passwd HTTP/1.1\r\n\r\n", "404 Not Found", false},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "405 Method Not Allowed", false},
        {"hello\r\n\r\n", "400 Bad Request", false},
        {"GET /" + std::string(6000, 'a'), "431 Request Header Fields Too Large", false},
    };
    for (const auto& c : cases) {
        const std::string answer = Exchange("127.0.0.1", page.port(), c.request);
        EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status + "\r\n", 0), 0u)
            << c.request.substr(0, 40) << ": " << answer;
        EXPECT_EQ(IsTheList(answer), c.list) << c.request.substr(0, 40) << ": " << answer;
    }
}

TEST(ServerListPage, ARequestThatTricklesInIsClosedAtItsDeadlineWhileOthersAreAnswered) {
    ServerListPage page;
    // At one byte every 0.05 s, 0.3 s is over after about six bytes. A limit on the wait for the
    // next byte would not be reached at that pace.
    ASSERT_TRUE(page.Start("127.0.0.1", 0, kList, {.requestSeconds = 0.3}));
    TcpLink slow("127.0.0.2", page.port());
    ASSERT_TRUE(slow.ok());
    // A byte every 50 ms, far quicker than any wait for the next byte, for 5 s in all.
    const std::string request = "GET / HTTP/1.1\r\nX-Padding: " + std::string(100, 'p');
    size_t sent = 0;
    bool closed = false;
    while (sent < request.size() && !closed) {
        // A failed send or a close seen within 50 ms ends the loop, and that wait also sets the
        // pace. sent++ passes the old index, so the first round sends byte 0.
        closed = !slow.Send(request.substr(sent++, 1)) || slow.ClosedWithin(0.05);
        // About 0.15 s in, the slow link is still within its time, so this answer shows that it
        // does not hold up other clients.
        if (sent == 3) {
            EXPECT_TRUE(IsTheList(Exchange("127.0.0.3", page.port(), "GET / HTTP/1.1\r\n\r\n")));
        }
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(sent, request.size()) << "the request as a whole had its time";
}

TEST(ServerListPage, OneAddressHoldsOnlyItsShareAndAFullPageMakesRoomForANewClient) {
    ServerListPage page;
    ASSERT_TRUE(
        page.Start("127.0.0.1", 0, kList, {.requestSeconds = 60, .connectionsPerAddress = 3, .connections = 5}));
    std::vector<TcpLink> idle;
    for (int i = 0; i < 3; ++i) idle.emplace_back("127.0.0.2", page.port());
    TcpLink fourth("127.0.0.2", page.port());
    EXPECT_TRUE(fourth.ClosedWithin(10)) << "an address past its share is closed at once";
    // Waits a moment for a close that must not come: the refused fourth link costs the first three
    // nothing.
    EXPECT_FALSE(idle[0].ClosedWithin(0.2));
    // With three idle links open this is the fourth of five, and the first from its address, so it
    // meets neither limit.
    EXPECT_TRUE(IsTheList(Exchange("127.0.0.3", page.port(), "GET / HTTP/1.1\r\n\r\n")));

    // A share given back can be taken again.
    idle.pop_back();
    // The page notices the closed link in its own time, so early tries may still find the share
    // used up.
    bool served = false;
    for (int tries = 0; tries < 100 && !served; ++tries)
        served = IsTheList(Exchange("127.0.0.2", page.port(), "GET / HTTP/1.1\r\n\r\n"));
    EXPECT_TRUE(served);

    // Five open in all: a sixth client closes the oldest.
    idle.emplace_back("127.0.0.4", page.port());
    idle.emplace_back("127.0.0.4", page.port());
    idle.emplace_back("127.0.0.4", page.port());
    EXPECT_TRUE(IsTheList(Exchange("127.0.0.5", page.port(), "GET / HTTP/1.1\r\n\r\n")));
    // idle[0] was opened before the other links still waiting, so it is the one that has to go.
    EXPECT_TRUE(idle[0].ClosedWithin(10));
}

TEST(ServerListFile, IsWrittenWholeInPlaceOfTheOldOneAndTheRelayWritesItsOwn) {
    TestDataFolder dir("qm-list");
    const std::string path = (dir.path() / "QuellmarkServerList.txt").string();
    ASSERT_TRUE(WriteServerListFile(path, "{}"));
    ASSERT_TRUE(WriteServerListFile(path, kList));
    EXPECT_EQ(ReadFile(path), kList);
    // The folder does not exist, so the write must report failure.
    EXPECT_FALSE(WriteServerListFile((dir.path() / "missing" / "list.txt").string(), kList));

    // Declared after dir and so destroyed before it: the relay is ended before its folder goes.
    ChildProcesses procs(dir.path());
    const std::string relayList = (dir.path() / "relay-list.txt").string();
    ASSERT_GT(procs.Start("relay", {QM_RELAY_BINARY, "--port", "0", "--name", "File relay", "--public-address",
                                    "relay.example", "--list-file", relayList}),
              0);
    // The relay chose its own port, so the test reads it from the output: what follows the colon
    // up to the end of the line.
    const std::string port = procs.AwaitAfter("relay", "listening on 127.0.0.1:");
    ASSERT_FALSE(port.empty()) << procs.Output("relay");
    // The file is read only after this line has appeared, as it may not exist before.
    ASSERT_FALSE(procs.AwaitAfter("relay", "server list written to ").empty()) << procs.Output("relay");
    const auto written = ReadFile(relayList);
    ASSERT_TRUE(written);
    // The relay gives its one port as both ports of the entry.
    EXPECT_EQ(*written, ServerListJson("File relay", "relay.example", static_cast<uint16_t>(std::stoi(port)),
                                       static_cast<uint16_t>(std::stoi(port))));
    for (const std::string& list : {path, relayList})
        EXPECT_FALSE(std::filesystem::exists(list + ".tmp")) << "no temporary file is left beside " << list;
}

}  // namespace
