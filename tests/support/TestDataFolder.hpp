#pragma once
// A fresh, empty data folder for one test, removed afterwards, so that no test sees the
// preferences or progress of another.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

class TestDataFolder {
public:
    explicit TestDataFolder(const std::string& prefix = "qm-test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path_ = mkdtemp(tmpl.data());
        engine::Application::SetPersistentDataPath(path_.string());
        engine::PlayerPrefs::Load();
    }
    ~TestDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
