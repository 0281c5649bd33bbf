/*
 * Keeps one persistent object that checks the analytics SDK's dependencies when it starts, then
 * stores the default app if they are available. The three event methods go straight to the SDK and
 * don't look at app, so they neither wait for the check nor depend on its result.
 */
#include "core/AnalyticsManager.hpp"

#include <string>

#include "engine/core/Debug.hpp"
#include "engine/services/MainThread.hpp"

void AnalyticsManager::Awake() {
    if (!Instance || Instance == this) {
        Instance = this;
    } else {
        engine::Destroy(gameObject());
    }
    engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Start() {
    if (Instance != this) return;  // a copy on its way out
    engine::Ref<AnalyticsManager> self = this;
    // The check ends on a worker thread; the log and this object belong to the main thread.
    engine::Analytics::CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
        engine::MainThread::Post([self, status] {
            // The object may be destroyed between the check and this posted step; the captured
            // handle then tests empty and nothing is written.
            if (!self) return;
            if (status != engine::DependencyStatus::Available) {
                engine::Debug::LogError(std::string("Could not resolve all analytics dependencies: ") +
                                        engine::ToString(status));
                return;
            }
            self->app = engine::Analytics::DefaultInstance();
        });
    });
}

void AnalyticsManager::LevelStarted(int id) { engine::Analytics::LogEvent("LevelStarted", "ID", id); }
void AnalyticsManager::LevelCompleted(int id) { engine::Analytics::LogEvent("LevelCompleted", "ID", id); }
void AnalyticsManager::MultiplayerStart() { engine::Analytics::LogEvent("Multiplayer"); }
