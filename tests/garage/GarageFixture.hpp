#pragma once
// The real game booted into its garage on a fresh data folder, with the profile at its start values.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"
#include "scenes/BuildList.hpp"
#include "tests/core/ProfileTestSupport.hpp"

class GarageFixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.f / 60.f;

    void SetUp() override {
        ResetProfile();
        engine::AudioLog::Clear();
    }
    void TearDown() override {
        engine_.reset();
        engine::SimulateFullDisk(false);
        ResetProfile();
    }

    /// Cold start through the loading scene; `beforeLoad` runs in the loading scene (persistent
    /// objects made there reach the garage).
    void Boot(const std::function<void()>& beforeLoad = {}) {
        engine_ = std::make_unique<engine::Engine>(scenes::GameBuildList());
        scenes::RegisterContent();
        engine_->Boot(0);
        if (beforeLoad) beforeLoad();
        Seconds(1.f);
        ASSERT_TRUE(GarageUI::instance) << "the garage is open";
    }
    void Seconds(float s) { engine_->StepSeconds(s, dt); }

    GarageUI& Garage() { return *GarageUI::instance; }
    CarCustomize& Shown() { return *Garage().ShownCar(); }

    TestDataFolder data_{"qm-garage"};
    std::unique_ptr<engine::Engine> engine_;
};
