// The relay server list: the file's columns, the download with its fallback, the server rows and
// their pings, and choosing a server.
#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"
#include "online/TextDownloader.hpp"
#include "online/UIServerBrowserSlot.hpp"
#include "online/VornickNetworkManager.hpp"
#include "tests/garage/GarageFixture.hpp"
#include "tests/online/FakeLinks.hpp"

using engine::LogCapture;

namespace {

// Builds the JSON that the server list is read from: each column is one string, its rows parted by
// "|". The arguments go in unescaped, so a quote or a backslash in one of them would change the
// JSON itself.
std::string List(const std::string& names, const std::string& addresses, const std::string& ports,
                 const std::string& second) {
    return R"({"ServerInfo":{"Name":")" + names + R"(","IpAddress":")" + addresses + R"(","Port":")" + ports +
           R"(","SecondPort":")" + second + R"("},"Text":"hello"})";
}

}  // namespace

TEST(ServerList, ColumnsPortsAndShortRows) {
    struct Row {
        const char *name, *address;
        uint16_t port, second;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Row> rows;
        bool logged;  ///< a row lacked a column
    };
    // A bad port and a port of 0 are told apart by the second port. "x7" and "65536" (one above
    // the uint16_t range) zero both ports, so the 5 and 6 beside them are lost. "-0" reads as a
    // valid 0 and keeps its 8. " +80 " shows that spaces and a plus sign are accepted.
    const Case cases[] = {
        {"three servers in file order",
         List("A|B|C", "a.example|b.example|c.example", "7777|7778|7779", "1|2|3"),
         {{"A", "a.example", 7777, 1}, {"B", "b.example", 7778, 2}, {"C", "c.example", 7779, 3}},
         false},
        {"a bad port gives 0 for both; a bad second port keeps the port",
         List("A|B|C|D", "a|b|c|d", "x7|65536| +80 |-0", "5|6|7x|8"),
         {{"A", "a", 0, 0}, {"B", "b", 0, 0}, {"C", "c", 80, 0}, {"D", "d", 0, 8}},
         false},
        {"an empty column is a server",
         List("A||C", "a||c", "1|2|3", "1|2|3"),
         {{"A", "a", 1, 1}, {"", "", 2, 2}, {"C", "c", 3, 3}},
         false},
        {"a short column ends the list at its first missing row",
         List("A|B|C", "a|b|c", "1|2", "1|2|3"),
         {{"A", "a", 1, 1}, {"B", "b", 2, 2}},
         true},
        {"more names than addresses: the addresses count",
         List("A|B|C", "a", "1|2|3", "4|5|6"),
         {{"A", "a", 1, 4}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto servers = TextDownloader::ReadServerList(c.text);
        // The assertions stop the test before the pointer-like result is dereferenced, and before
        // the loop indexes both lists by the same i.
        ASSERT_TRUE(servers);
        ASSERT_EQ(servers->size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ((*servers)[i].name, c.rows[i].name);
            EXPECT_EQ((*servers)[i].address, c.rows[i].address);
            EXPECT_EQ((*servers)[i].port, c.rows[i].port) << i;
            EXPECT_EQ((*servers)[i].secondPort, c.rows[i].second) << i;
        }
        // The number of rows comes from the address column. Three names with one address is
        // therefore one complete row and logs nothing, while three addresses with two ports lacks
        // the third and logs once.
        EXPECT_EQ(log.Count("lacks a column"), c.logged ? 1 : 0);
    }
    // Unreadable text gives no result at all, which a caller can tell from a list without servers.
    EXPECT_FALSE(TextDownloader::ReadServerList("<html>not found</html>")) << "not JSON";
    EXPECT_FALSE(TextDownloader::ReadServerList(""));
}

class ServerListInGarage : public GarageFixture {
protected:
    // The addresses are set here, but Boot() is left to the tests: booting starts the download, so
    // the answers have to be in place first.
    void SetUp() override {
        GarageFixture::SetUp();
        online::OnlineSettings::Current().serverList = "http://lists/first";
        online::OnlineSettings::Current().serverListFallback = "http://lists/second";
    }
    TextDownloader& Downloader() { return *Garage().textDownloader; }
    engine::Transform& Rows() { return *Garage().ServerContent; }
    /// The garage's online panel, where the lists show (and their rows start).
    void OpenOnline() { Garage().Rooms->transform()->parent()->gameObject()->SetActive(true); }
    // Nothing here checks the index, so assert childCount() before asking for a row.
    UIServerBrowserSlot& Row(int i) { return *Rows().GetChild(i)->gameObject()->GetComponent<UIServerBrowserSlot>(); }
    UseFakeLinks fake;
};

TEST_F(ServerListInGarage, AFailedFirstAddressFallsBackAndBuildsOneRowPerServer) {
    fake.Answer("http://lists/second", List("Home|Away", "relay.home|relay.away", "7777|x", "7777|9"));
    fake.links->hosts["relay.home"] = {"10.0.0.1", "10.0.0.2"};
    Boot();
    ASSERT_TRUE(Garage().textDownloader);
    ASSERT_EQ(Rows().childCount(), 2);
    EXPECT_EQ(Row(0).nameText->text, "Home");
    EXPECT_EQ(Row(1).nameText->text, "Away");
    // The downloader keeps address, port and second port as they were written, joined by "|". The
    // port "x" survives here although reading it as a number gives 0.
    EXPECT_EQ(Downloader().data, (std::vector<std::string>{"relay.home|7777|7777", "relay.away|x|9"})) << "raw texts";
    EXPECT_EQ(Downloader().GetServerInfo(1), "relay.away|x|9");
    EXPECT_THROW(Downloader().GetServerInfo(2), std::out_of_range);
    EXPECT_FALSE(Garage().RetrievingServers->activeSelf());
    const auto& asked = fake.http->requested;
    // Guards the size() - 2 below, which would wrap around on a shorter list. The last two
    // requests are compared, so earlier ones do not matter.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2], "http://lists/first");
    EXPECT_EQ(asked.back(), "http://lists/second");

    // The first resolved address is pinged on the relay's port; a name that does not resolve shows no time.
    OpenOnline();
    Seconds(1.5f);
    EXPECT_EQ(Row(0).playersText->text, "42ms");
    EXPECT_EQ(Row(1).playersText->text, "");
    ASSERT_FALSE(fake.links->pinged.empty());
    EXPECT_EQ(fake.links->pinged.front(), "10.0.0.1:7777");
    // The fake now answers 7 ms, and 2.2 s leaves room for at least one refresh at about one a
    // second.
    fake.links->pingMilliseconds = 7;
    Seconds(2.2f);
    EXPECT_EQ(Row(0).playersText->text, "7ms") << "refreshed about once a second";
}

TEST_F(ServerListInGarage, BothAddressesFailingRetryOneRequestAFrameUntilAnotherDownloadStarts) {
    Boot();
    EXPECT_TRUE(Garage().RetrievingServers->activeSelf());
    fake.http->requested.clear();
    // Ten frames of 1/60 s. One request a frame gives 9 or 10; a pause between tries would give
    // fewer, and two downloads side by side would give more.
    Seconds(10.f / 60.f);
    EXPECT_GE(fake.http->requested.size(), 9u);
    EXPECT_LE(fake.http->requested.size(), 10u) << "one request in flight, no pause between them";
    for (const auto& url : fake.http->requested) EXPECT_EQ(url, "http://lists/second");
    EXPECT_EQ(Rows().childCount(), 0);

    // Just the first address gets an answer, so the new row shows that a fresh download begins
    // there again and not at the fallback where the retries were.
    fake.Answer("http://lists/first", List("One", "one.example", "1", "2"));
    Downloader().DownloadServerInfo();
    Seconds(0.1f);
    EXPECT_EQ(Rows().childCount(), 1) << "the retrying download was stopped, not run beside the new one";
    EXPECT_FALSE(Garage().RetrievingServers->activeSelf());

    fake.http->requested.clear();
    // The first address still has its answer from above, so a request to the second one can come
    // only from this flag.
    Downloader().forcesecond = true;
    Downloader().DownloadServerInfo();
    Seconds(0.05f);
    ASSERT_FALSE(fake.http->requested.empty());
    EXPECT_EQ(fake.http->requested.front(), "http://lists/second");
}

TEST_F(ServerListInGarage, AnAnswerThatIsNotJsonEndsTheDownloadWithNoRows) {
    fake.Answer("http://lists/first", "<html>moved</html>");
    Boot();
    // Cleared after booting, so what is counted below is a retry. An answer that cannot be read
    // ends the download, unlike a request that fails.
    fake.http->requested.clear();
    Seconds(0.5f);
    EXPECT_TRUE(fake.http->requested.empty()) << "not retried";
    EXPECT_EQ(Rows().childCount(), 0);
    EXPECT_FALSE(Garage().RetrievingServers->activeSelf());
}

TEST_F(ServerListInGarage, ChoosingAServerPointsTheRelayAtItAndShowsTheRoomList) {
    fake.Answer("http://lists/first", List("Here", "127.0.0.1", "1", "2"));
    Boot();
    ASSERT_EQ(Rows().childCount(), 1);
    OpenOnline();
    ASSERT_TRUE(Row(0).joinButton->Press());
    auto* relay = Garage().vornickNetworkManager->Relay();
    // The two ports differ on purpose: the list's port 1 must land in serverPort and its second
    // port 2 in endpointPort, and a swap would show.
    EXPECT_EQ(relay->serverAddress, "127.0.0.1");
    EXPECT_EQ(relay->serverPort, 1);
    EXPECT_EQ(relay->endpointPort, 2);
    EXPECT_TRUE(relay->isConnecting()) << "not authenticated: it connects at once";
    EXPECT_FALSE(Garage().Server->activeSelf());
    EXPECT_TRUE(Garage().Rooms->activeSelf());
    // Ends the connection attempt that the press began, before the fixture is torn down.
    relay->DisconnectFromRelay();
}
