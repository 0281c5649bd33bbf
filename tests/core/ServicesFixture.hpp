/*
 * Sets up an engine with the persistent services for tests that need them running. SetUp puts the
 * global service state back to known values, then the test calls Boot, which builds the services
 * in the first scene, and TearDown destroys the engine. The accessors dereference what Boot
 * created, so they must not be used before it.
 */
#pragma once
// A first scene holding the persistent services, a second scene to move to, and a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include "core/AdsManager.hpp"
#include "core/AnalyticsManager.hpp"
#include "core/MusicController.hpp"
#include "core/NotificationManager.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Ads.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/Haptics.hpp"
#include "scenes/ServicesContent.hpp"
#include "tests/support/TestDataFolder.hpp"

class ServicesFixture : public ::testing::Test {
protected:
    // The length of one frame at 60 frames per second, in seconds.
    static constexpr float dt = 1.f / 60.f;

    void SetUp() override {
        // These settings and logs are global and would otherwise keep what an earlier test did.
        engine::MobileAds::Settings() = engine::AdsSettings{};
        engine::Analytics::simulatedStatus = engine::DependencyStatus::Available;
        engine::AudioLog::Clear();
        engine::Haptics::Clear();
        engine::AudioListener::volume = 1.f;
    }
    // Runs before the members are destroyed, so the engine is gone while the data folder object
    // still exists.
    void TearDown() override { engine_.reset(); }

    /// Boots an engine whose first scene holds the services (built `copies` times).
    void Boot(int copies = 1) {
        // The builder captures copies by value because it may run after Boot's parameter is gone.
        // With copies above 1 a test can see how the services deal with duplicates of themselves.
        // The second scene has no builder and adds no objects of its own.
        engine_ =
            std::make_unique<engine::Engine>(std::vector<engine::SceneInfo>{{"ScreenLoader",
                                                                             [copies](engine::Scene&) {
                                                                                 for (int i = 0; i < copies; ++i)
                                                                                     scenes::BuildPersistentServices();
                                                                             }},
                                                                            {"GarageScene", nullptr}});
        engine_->Boot(0);
    }

    engine::Engine& E() { return *engine_; }
    MusicController& Music() { return *MusicController::Instance; }
    AdsManager& Ads() { return *AdsManager::instance; }

    static engine::AudioSource* SourceOf(const engine::Ref<engine::GameObject>& go) {
        return go->GetComponent<engine::AudioSource>();
    }

    TestDataFolder data_{"qm-core-services"};
    // Reads data_, so it must be declared after it.
    const std::string dir_ = data_.str();
    std::unique_ptr<engine::Engine> engine_;
};
