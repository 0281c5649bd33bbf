/*
 * Runs the loading screen as scene 0 of a three-scene list and checks which scene it opens, how
 * long it waits and what it resets on the way. The stored NextScene picks the target and the
 * garage is the fallback; a test sets it before booting, and RunLoader then steps until another
 * scene is active.
 */
#include <gtest/gtest.h>

#include "core/LoaderManager.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "online/VornickNetworkManager.hpp"
#include "scenes/BuildList.hpp"
#include "tests/support/TestDataFolder.hpp"

using namespace engine;

namespace {

class LoaderTest : public ::testing::Test {
protected:
    // The loader must come first, as RunLoader knows it by build index 0. The other two scenes
    // have no build function, since only their names matter here. The lambda captures nothing, so
    // it converts to a plain function pointer and both arms of the ?: fit together.
    static std::vector<SceneInfo> List(bool withBar = true) {
        return {{"ScreenLoader", withBar ? scenes::BuildScreenLoader
                                         : [](Scene&) { GameObject::Create("Loader")->AddComponent<LoaderManager>(); }},
                {"GarageScene", nullptr},
                {"BigCity", nullptr}};
    }
    // Steps until the active scene is no longer the loader; returns the frames it took.
    static int RunLoader(Engine& e) {
        int frames = 0;
        // Gives up after 600 frames, 10 s at 60 a second, so a loader that never leaves fails the
        // caller's check of the scene name instead of hanging the test.
        while (SceneManager::GetActiveScene()->buildIndex() == 0 && frames < 600) {
            e.Step(1.f / 60.f);
            ++frames;
        }
        return frames;
    }
    TestDataFolder data_{"qm-loader"};
};

}  // namespace

TEST_F(LoaderTest, WithoutNextSceneTheGarageOpensAfterATenthOfASecond) {
    Engine e(List());
    e.Boot(0);
    int frames = RunLoader(e);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
    // At 60 frames a second, 0.1 s is 6 frames.
    EXPECT_GE(frames, 6) << "waits 0.1 s before it starts loading";
}

TEST_F(LoaderTest, NextSceneOpensAndStaysSet) {
    PrefKeys::NextScene.Set("BigCity");
    Engine e(List());
    e.Boot(0);
    RunLoader(e);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "BigCity");
    EXPECT_EQ(PrefKeys::NextScene.Get(), "BigCity") << "only the arriving scene deletes it";
}

TEST_F(LoaderTest, ProgressBarFollowsTheLoadAndItsAbsenceIsHarmless) {
    {
        Engine e(List());
        e.Boot(0);
        auto* bar = GameObject::Find("LoaderCanvas/LoadingBar")->GetComponent<Image>();
        float last = bar->fillAmount();
        bool grew = false;
        while (SceneManager::GetActiveScene()->buildIndex() == 0) {
            e.Step(1.f / 60.f);
            // The step may have opened the next scene and destroyed the bar along with the old
            // one, so leave before reading it.
            if (SceneManager::GetActiveScene()->buildIndex() != 0) break;
            EXPECT_GE(bar->fillAmount(), last);
            grew = grew || bar->fillAmount() > last;
            last = bar->fillAmount();
        }
        EXPECT_TRUE(grew);
    }
    Engine e(List(false));
    e.Boot(0);
    RunLoader(e);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
}

TEST_F(LoaderTest, ResetsAPausedTimeScaleAndStopsTheRoomList) {
    // Static, so the lambda below can use it without a capture.
    static Ref<VornickNetworkManager> network;
    std::vector<SceneInfo> list = List();
    list[0].build = [](Scene& scene) {
        network = GameObject::Create("Network")->AddComponent<VornickNetworkManager>();
        network->IsGarage = true;
        DontDestroyOnLoad(network->gameObject());
        scenes::BuildScreenLoader(scene);
    };
    Engine e(list);
    Time::timeScale = 0.f;
    e.Boot(0);
    e.Step(1.f / 60.f);
    EXPECT_EQ(Time::timeScale, 1.f);
    ASSERT_TRUE(network);
    EXPECT_FALSE(network->IsGarage) << "the room list is no longer requested";
    RunLoader(e);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
}

TEST_F(LoaderTest, UnknownNextSceneOrTheLoaderItselfIsLoggedAndTheGarageOpens) {
    // Atlantis is not in the list; ScreenLoader is, but opening it would only start the loader
    // again.
    for (const char* next : {"Atlantis", "ScreenLoader"}) {
        SCOPED_TRACE(next);
        PrefKeys::NextScene.Set(next);
        LogCapture log;
        Engine e(List());
        e.Boot(0);
        RunLoader(e);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("\"") + next + "\""));
    }
}
