#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/MainThread.hpp"
#include "engine/services/Notifications.hpp"
#include "engine/traffic/TrafficStarter.hpp"

using namespace engine;

namespace {

class MainThreadTest : public ServicesTest {};
class NotificationsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        WallClock::Set([this] { return now; });
    }
    void TearDown() override {
        WallClock::Set(nullptr);
        ServicesTest::TearDown();
    }
    std::int64_t now = 1'800'000'000;
};
class AnalyticsSdkTest : public ServicesTest {};

NotificationContent Reminder(const std::string& title) {
    NotificationContent c;
    c.title = title;
    c.subtitle = "sub";
    c.body = "body";
    c.userData = {{"string", "COLLECT"}};
    c.categoryIdentifier = "channel";
    c.smallIcon = "small";
    c.largeIcon = "large";
    return c;
}

}  // namespace

TEST_F(MainThreadTest, WorkerPostsRunOnTheMainThreadOnAKnownFrame) {
    MainThread::Attach();
    std::vector<int> order;
    std::thread::id ranOn;
    int postedFrame = -1;
    MainThread::RunOnWorker([&] {
        MainThread::Post([&] {
            ranOn = std::this_thread::get_id();
            postedFrame = Time::frameCount;
            order.push_back(1);
        });
        MainThread::Post([&] { order.push_back(2); });
    });
    const int startFrame = Time::frameCount;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker has posted by now
    EXPECT_TRUE(order.empty()) << "nothing runs outside a frame";
    E().Step(dt);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(postedFrame, startFrame + 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MainThreadTest, StepsLeftByAnEarlierEngineAreDropped) {
    MainThread::Attach();
    bool ran = false;
    MainThread::Post([&] { ran = true; });
    engine_.reset();
    engine_ = std::make_unique<Engine>(std::vector<SceneInfo>{{"Main", nullptr}});
    engine_->Boot(0);
    MainThread::Attach();
    E().StepFrames(2, dt);
    EXPECT_FALSE(ran);
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(NotificationsTest, TheScheduleOutlivesTheProcessAndDueOnesAreDelivered) {
    const int first = LocalNotifications::Schedule(Reminder("A"), std::chrono::hours(24));
    const int second = LocalNotifications::Schedule(Reminder("B"), std::chrono::hours(1));
    ASSERT_GT(first, 0);
    ASSERT_NE(first, second);

    // What another process would read from the same data folder.
    auto stored = nlohmann::json::parse(ReadFile(LocalNotifications::FilePath()).value_or("{}"));
    ASSERT_EQ(stored["pending"].size(), 2u);

    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].content.title, "B") << "soonest first";
    EXPECT_EQ(pending[1].content, Reminder("A"));
    EXPECT_EQ(pending[1].dueAt, now + 24 * 3600);

    now += 2 * 3600;
    pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u) << "the one-hour notification has been delivered";
    EXPECT_EQ(pending[0].id, first);

    LocalNotifications::CancelAllPending();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(NotificationsTest, AnUnreadableScheduleCountsAsEmpty) {
    std::ofstream(LocalNotifications::FilePath()) << "{not json";
    LogCapture log;
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "unreadable schedule"));
    EXPECT_GT(LocalNotifications::Schedule(Reminder("A"), std::chrono::hours(1)), 0);
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

TEST_F(AnalyticsSdkTest, EventsAreAppendedAsJsonLines) {
    Analytics::LogEvent("LevelStarted", "ID", 4);
    Analytics::LogEvent("Multiplayer");
    std::istringstream lines(ReadFile(Analytics::EventsPath()).value_or(""));
    std::string a, b, rest;
    std::getline(lines, a);
    std::getline(lines, b);
    std::getline(lines, rest);
    EXPECT_EQ(a, R"({"name":"LevelStarted","params":{"ID":4}})");
    EXPECT_EQ(b, R"({"name":"Multiplayer"})");
    EXPECT_TRUE(rest.empty());
}

TEST_F(AnalyticsSdkTest, TheDependencyCheckCompletesOnAWorkerThread) {
    std::thread::id completedOn;
    DependencyStatus got = DependencyStatus::Available;
    Analytics::simulatedStatus = DependencyStatus::UnavailableMissing;
    Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        completedOn = std::this_thread::get_id();
        got = s;
    });
    Analytics::simulatedStatus = DependencyStatus::Available;
    E().Step(dt);  // joins the worker
    EXPECT_NE(completedOn, std::this_thread::get_id());
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
}

TEST(Traffic, RemoveVehicleTakesOutOnlyItsOwnCarsAndOnlyWhileTheTrafficRuns) {
    engine::Engine e({{"City", nullptr}});
    e.Boot(0);
    engine::LogCapture log;
    auto* starter = engine::GameObject::Create("Traffic")->AddComponent<engine::TrafficStarter>();
    engine::GameObject* police = engine::GameObject::Create("Police");
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    starter->vehicles.push_back(police);
    EXPECT_EQ(engine::TrafficStarter::Instance(), starter);

    starter->RemoveVehicle(police);
    EXPECT_EQ(starter->vehicles.size(), 1u) << "no traffic runs yet: nothing happens";
    EXPECT_FALSE(log.Contains(engine::LogType::Log, "Vehicle not found"));

    starter->InitTrafficNow(15, police->transform());
    ASSERT_TRUE(starter->running());
    starter->RemoveVehicle(stranger);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Vehicle not found"));
    starter->RemoveVehicle(police);
    EXPECT_TRUE(starter->vehicles.empty());
    log.Clear();
    starter->RemoveVehicle(police);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Vehicle not found")) << "taken out once";
}
