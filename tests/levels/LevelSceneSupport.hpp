/*
 * Gives each loader test its own folder tree and a small set of steps: write level files, open a
 * map, then look at what the loader spawned. Files and preference keys have to be in place before
 * the map is opened, because opening it starts the loader. The engine is made on the first Open
 * unless the test made one itself, and TearDown drops it before the folder goes.
 */
#pragma once
// Shared set-up for the loader tests: fresh data and content folders, an engine with the map
// scenes behind a loading scene, and the level assets registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/PrefKeys.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/resources/Resources.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "scenes/LevelScenes.hpp"

// Fixture that owns the engine and the temporary folder; the object pointers it hands out belong
// to the engine and end with it.
class LevelSceneTest : public ::testing::Test {
protected:
    static constexpr float dt = 0.02f;

    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        root_ =
            std::filesystem::temp_directory_path() / ("qm-levels-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content" / "Levels");
        engine::Application::SetPersistentDataPath((root_ / "data").string());
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::SetContentRoot((root_ / "content").string());
    }
    void TearDown() override {
        // The engine goes first, while its folders still exist. The content root is process-wide,
        // so it is put back for tests that follow.
        engine_.reset();
        engine::Resources::SetContentRoot(QM_CONTENT_DIR);
        std::filesystem::remove_all(root_);
    }

    /// Writes content/Levels/Level n.json.
    void WriteLevelText(int n, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomically(levelsDir() + "/Level " + std::to_string(n) + ".json", text));
    }
    void WriteLevel(int n, const LevelLoaderDataJson& data) { WriteLevelText(n, engine::ToJsonText(data)); }
    std::string levelsDir() const { return (root_ / "content" / "Levels").string(); }

    /// The build list: a loading scene at 0, then the map scenes, then `extra`.
    void MakeEngine(std::vector<engine::SceneInfo> extra = {}) {
        std::vector<engine::SceneInfo> list{{"ScreenLoader", nullptr}};
        for (auto& s : scenes::MapScenes()) list.push_back(std::move(s));
        for (auto& s : extra) list.push_back(std::move(s));
        engine_ = std::make_unique<engine::Engine>(std::move(list));
        scenes::RegisterLevelAssets();
    }
    /// Opens a scene by name, as a scene load would.
    void Open(const std::string& scene) {
        if (!engine_) MakeEngine();
        for (size_t i = 0; i < engine_->buildList().size(); ++i)
            if (engine_->buildList()[i].name == scene) return engine_->Boot(static_cast<int>(i));
        FAIL() << "no scene " << scene;
    }
    /// A single-player level: "IsOffline" set, "currentLevel" = level, then the map opened.
    void OpenOffline(int level, const std::string& map = "ParkingLot") {
        // Both keys are written before the map opens, so they are there when its scene starts.
        PrefKeys::IsOffline.Set();
        PrefKeys::currentLevel.Set(level);
        Open(map);
    }

    LevelLoader* loader() const { return LevelLoader::instance.get(); }
    // Lists the direct children of the loader's level parent, in child order. It needs an opened
    // map, since the loader is used without a null check.
    std::vector<engine::GameObject*> spawned() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : loader()->levelObjects->children()) out.push_back(t->gameObject());
        return out;
    }
    // The first child of the car parent, or null when there is no parent or no car in it. The
    // loader itself must exist.
    engine::GameObject* playerCar() const {
        auto* parent = loader()->carParent.get();
        return parent && parent->childCount() > 0 ? parent->GetChild(0)->gameObject() : nullptr;
    }
    bool HasError(const std::string& text) const { return log_.Contains(engine::LogType::Error, text); }

    // Declared before the engine and therefore destroyed after it, so it also outlives an engine
    // that TearDown did not reach.
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
    std::filesystem::path root_;
};

/// A record for a level file.
inline LevelObject Obj(std::string kind, int id, engine::Vector3 pos, engine::Vector3 rot = {},
                       engine::Vector3 scale = {1, 1, 1}) {
    return LevelObject(std::move(kind), id, pos, rot, scale);
}
