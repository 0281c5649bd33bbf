/*
 * Tests the analytics events, the dependency check at start-up and the daily reward reminder. The
 * fixture puts its own count of seconds in place of the wall clock, so a test moves time by adding
 * to it, and it reads logged events back from the events file as lines. Frames are stepped by
 * hand, because the check starts in one frame and its result is taken in on a later one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServicesFixture.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/services/Notifications.hpp"

using namespace engine;

namespace {

class AnalyticsNotificationTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The clock calls back into this fixture and reads now each time, so a change to now
        // counts at once. TearDown has to take the callback out before the fixture is gone.
        WallClock::Set([this] { return now; });
    }
    void TearDown() override {
        WallClock::Set(nullptr);
        ServicesFixture::TearDown();
    }
    std::vector<std::string> EventLines() {
        // A file that cannot be read gives no lines.
        std::istringstream in(ReadFile(Analytics::EventsPath()).value_or(""));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::int64_t now = 1'900'000'000;
};

}  // namespace

TEST_F(AnalyticsNotificationTest, EventsCarryTheLevelIdAndMultiplayerNone) {
    Boot();
    E().Step(dt);
    // A level started with no "currentLevel" stored, then an online match.
    AnalyticsManager::Instance->LevelStarted(PrefKeys::currentLevel.Get());
    PrefKeys::currentLevel.Set(7);
    AnalyticsManager::Instance->LevelCompleted(PrefKeys::currentLevel.Get());
    AnalyticsManager::Instance->MultiplayerStart();
    // The whole list is compared, so order, exact text and the absence of further events all
    // count.
    EXPECT_EQ(EventLines(), (std::vector<std::string>{R"({"name":"LevelStarted","params":{"ID":0}})",
                                                      R"({"name":"LevelCompleted","params":{"ID":7}})",
                                                      R"({"name":"Multiplayer"})"}));
}

TEST_F(AnalyticsNotificationTest, TheDependencyCheckEndsOnTheMainThread) {
    Boot();
    E().Step(dt);                                               // starts the check
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker has finished by now
    EXPECT_EQ(AnalyticsManager::Instance->app, nullptr) << "the result waits for the main thread";
    E().Step(dt);
    EXPECT_EQ(AnalyticsManager::Instance->app, Analytics::DefaultInstance());

    engine_.reset();
    // Set before the boot, since the first frame already starts the check.
    Analytics::simulatedStatus = DependencyStatus::UnavailableUpdating;
    LogCapture log;
    Boot();
    E().StepFrames(3, dt);
    EXPECT_EQ(AnalyticsManager::Instance->app, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "UnavailableUpdating"));
}

TEST_F(AnalyticsNotificationTest, ClaimsOnConsecutiveDaysLeaveOneReminderDueADayAfterTheLast) {
    Boot();
    NotificationManager::Instance->CreateNotification24Hours();
    now += 23 * 3600;  // the next day, an hour earlier: the first reminder is still pending
    NotificationManager::Instance->CreateNotification24Hours();
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    // Counted from the first claim, the first reminder was due at 24 h and the second at 23 + 24 =
    // 47 h, so the one left must be the new one.
    EXPECT_EQ(pending[0].dueAt, now + 24 * 3600);
    const NotificationContent& c = pending[0].content;
    EXPECT_EQ(c.title, "Collect Rewards!");
    EXPECT_EQ(c.subtitle, "Ready to collect your rewards_");
    EXPECT_EQ(c.body, "Click here to collect your rewards now!");
    EXPECT_EQ(c.userData, (std::map<std::string, std::string>{{"string", "COLLECT"}}));
    EXPECT_EQ(c.categoryIdentifier, "com.rewards.reminder");
    EXPECT_EQ(c.smallIcon, "ic_stat_qmrk");
    EXPECT_EQ(c.largeIcon, "ic_stat_qmrk");
}
