// The relay's server-list page, fetched the way the game fetches it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/relay/ServerListPage.hpp"
#include "engine/services/CurlHttpClient.hpp"

using namespace engine;
using namespace engine::relay;

namespace {

TEST(ServerListPage, ServesOneServerInTheListFormatAndStopsAtOnce) {
    ServerListPage page;
    ASSERT_TRUE(page.Start("127.0.0.1", 0, ServerListJson("East|West", "relay.example", 7777, 7778)));
    CurlHttpClient client;
    const HttpResponse r = client.GetBlocking("http://127.0.0.1:" + std::to_string(page.port()) + "/", HttpOptions::Short());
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
        ServerListPage quick;
        ASSERT_TRUE(quick.Start("127.0.0.1", 0, "{}"));
        quick.Stop();
    }
}

}  // namespace
