#pragma once
// A driving scene with the level HUD, on the engine's fixed clock, with fresh preferences.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/PrefKeys.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "levels/CanvasManager.hpp"
#include "scenes/HudContent.hpp"
#include "tests/core/ProfileTestSupport.hpp"

class HudTest : public ProfileTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    /// Opens the scene "Level" (build index 2) with the HUD; `offline` writes "IsOffline",
    /// `firstLevel` leaves "PassedLevel_0" absent so that the control choice opens.
    void Boot(bool offline = true, bool firstLevel = false) {
        if (offline) PrefKeys::IsOffline.Set();
        if (!firstLevel) PrefKeys::PassedLevel.Set(0, 1);
        engine_ = std::make_unique<engine::Engine>(std::vector<engine::SceneInfo>{
            {"ScreenLoader", nullptr},
            {"GarageScene", nullptr},
            {"Level",
             [this](engine::Scene&) {
                 if (sceneFirst) sceneFirst();
                 hud_ = scenes::BuildLevelHud();
                 if (sceneExtras) sceneExtras();
             }},
        });
        engine_->Boot(2);
        hud = CanvasManager::instance.get();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        engine::Time::timeScale = 1.f;
        ProfileTest::TearDown();
    }
    void Frames(int n) { engine_->StepFrames(n, kFrame); }
    void Seconds(float s) { engine_->StepSeconds(s, kFrame); }
    engine::GameObject* Panel(int i) { return hud->Panels[static_cast<size_t>(i)].get(); }
    engine::GameObject* Find(const char* path) { return engine::GameObject::Find(path); }
    bool ShownAt(const char* path) { return Find(path) != nullptr; }

    /// More content for the scene, built after the HUD.
    std::function<void()> sceneExtras;
    /// Content built before the HUD, awake when the HUD is created (the persistent services).
    std::function<void()> sceneFirst;
    std::unique_ptr<engine::Engine> engine_;
    scenes::LevelHud hud_;
    CanvasManager* hud = nullptr;
};
