/*
 * Gives each derived test a booted engine with one empty scene, on a data folder that is ready
 * before the engine is built.
 */
#pragma once
// A fresh data folder and engine for the platform stand-in tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "tests/support/TestDataFolder.hpp"

class ServicesTest : public ::testing::Test {
protected:
    static constexpr float dt = 1.f / 60.f;

    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>(std::vector<engine::SceneInfo>{{"Main", nullptr}});
        engine_->Boot(0);
    }
    void TearDown() override { engine_.reset(); }

    engine::Engine& E() { return *engine_; }

    // Declared before dir_, which is initialised from it. TearDown drops the engine while this
    // folder still exists.
    TestDataFolder data_{"qm-services"};
    const std::string dir_ = data_.str();
    std::unique_ptr<engine::Engine> engine_;
};
