#pragma once
// Starts the analytics SDK and sends the game's three events. The first instance lives for the
// whole run; a later copy removes itself.
// Fields set in scenes/ServicesContent.cpp (BuildPersistentServices).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Analytics.hpp"

class AnalyticsManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(AnalyticsManager)

    inline static engine::Ref<AnalyticsManager> Instance;

    /// The SDK's default app, once the SDK reports its dependencies available.
    engine::AnalyticsApp* app = nullptr;

    void Awake() override;
    void Start() override;

    /// "LevelStarted" with "ID" = id.
    void LevelStarted(int id);
    /// "LevelCompleted" with "ID" = id.
    void LevelCompleted(int id);
    /// "Multiplayer", without parameters.
    void MultiplayerStart();
};
