// quellmark: boots the game at the loading scene and plays it from a script or from standard input.
//
//   quellmark [--data DIR] [--content DIR] run --script FILE   headless on the fixed clock, as fast as it goes
//   quellmark [--data DIR] [--content DIR]                     commands typed on standard input, paced to real time
//   quellmark save-level DIR [N ...]   writes the level files of the level-design scenes into DIR
//   quellmark record-ghost DIR N [--script FILE]   plays level N with the ghost recorder; saves into DIR
//
// Online settings (before run): --server-list URL, --server-list-fallback URL, --address-service URL,
// --country-service URL; the relay key is $QUELLMARK_RELAY_KEY, else the relay's default.
// --seed N starts the random stream from N; without it a script draws the same every run (so that
// it replays) and a typed session draws anew each time (so that two players are not both GUEST690).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/runner/GameInput.hpp"
#include "app/runner/ScriptRunner.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/resources/Resources.hpp"
#include "online/OnlineServices.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/GhostRecordingTool.hpp"
#include "scenes/LevelDesign.hpp"

namespace {

int Usage() {
    std::cerr << "usage: quellmark [--data DIR] [--content DIR] [--server-list URL] [--server-list-fallback URL]\n"
                 "                 [--address-service URL] [--country-service URL] [--seed N] [run --script FILE]\n"
                 "       quellmark save-level DIR [LEVEL ...]\n"
                 "       quellmark record-ghost DIR LEVEL [--script FILE]\n";
    return runner::kBadScript;
}

int Refuse(const std::string& why) {
    std::cerr << "quellmark: " << why << "\n";
    return runner::kBadScript;
}

bool HasLayout(int level) {
    for (const LevelLayout& layout : LevelLayouts())
        if (layout.levelID == level) return true;
    return false;
}

// The design scenes read preferences like a driving scene; a player's stored hand-over keys must
// not change what they save, so the tool works in a data folder of its own.
int SaveLevel(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::vector<int> levels;
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        long n = std::strtol(argv[i], &end, 10);
        if (!*argv[i] || *end || n < 0) return Usage();
        if (n > INT_MAX || !HasLayout(static_cast<int>(n)))
            return Refuse(std::string("save-level: there is no level ") + argv[i] + " (the levels are 0 to " +
                          std::to_string(LevelLayouts().size() - 1) + ")");
        levels.push_back(static_cast<int>(n));
    }
    auto scratch = std::filesystem::temp_directory_path() / ("quellmark-save-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(scratch.string());
    int rc = scenes::SaveLevels(argv[2], levels);
    std::filesystem::remove_all(scratch);
    return rc;
}

// Opens a script to run; 0, or the refusal's exit code.
int OpenScript(const std::string& script, std::ifstream& in) {
    std::error_code ec;
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    if (std::filesystem::is_directory(script, ec)) return Refuse(script + ": cannot run the script: it is a folder");
    in.open(script);
    if (!in) return Refuse(script + ": cannot open the script");
    return 0;
}

// Plays the booted game: the opened script on the fixed clock, or commands typed at real speed.
int Session(engine::Engine& engine, bool run, std::ifstream& in, const std::string& script) {
    runner::ScriptRunner r(engine, std::cout, std::cerr, runner::GameInput(), !run);
    if (!run) {
        std::cout << "quellmark: type one command a line (help lists them, quit ends)\n";
        return r.RunTyped(0, "stdin");
    }
    const int rc = r.Run(in, script);
    if (in.bad()) return Refuse(script + ": cannot read the script");
    return rc;
}

// The recorder plays a level like a player would, in a data folder of its own so that the
// designer's own progress and preferences neither change the drive nor are changed by it.
int RecordGhost(int argc, char** argv) {
    const bool run = argc == 6 && std::string(argv[4]) == "--script";
    if (argc != 4 && !run) return Usage();
    char* end = nullptr;
    long level = std::strtol(argv[3], &end, 10);
    if (!*argv[3] || *end || level < 0) return Usage();
    if (level > INT_MAX || !HasLayout(static_cast<int>(level)))
        return Refuse(std::string("record-ghost: there is no level ") + argv[3]);
    std::ifstream in;
    if (run)
        if (int rc = OpenScript(argv[5], in)) return rc;
    auto scratch = std::filesystem::temp_directory_path() / ("quellmark-ghost-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    engine::Application::SetPersistentDataPath(scratch.string());
    int rc;
    {
        engine::Engine engine(scenes::GhostRecordingBuildList(argv[2]));
        scenes::RegisterContent();
        scenes::PrepareGhostRecording(static_cast<int>(level));
        engine.Boot(0);
        rc = Session(engine, run, in, run ? argv[5] : "stdin");
    }
    std::filesystem::remove_all(scratch);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "save-level") return SaveLevel(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "record-ghost") return RecordGhost(argc, argv);
    std::string dataDir, contentDir, script;
    bool run = false;
    std::optional<uint32_t> seed;
    online::OnlineSettings& settings = online::OnlineSettings::Current();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) dataDir = argv[++i];
        else if (a == "--content" && i + 1 < argc) contentDir = argv[++i];
        else if (a == "--server-list" && i + 1 < argc) settings.serverList = argv[++i];
        else if (a == "--server-list-fallback" && i + 1 < argc) settings.serverListFallback = argv[++i];
        else if (a == "--address-service" && i + 1 < argc) settings.publicAddressService = argv[++i];
        else if (a == "--country-service" && i + 1 < argc) settings.countryService = argv[++i];
        else if (a == "--seed" && i + 1 < argc) {
            const char* v = argv[++i];
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v, &end, 10);
            if (!*v || *end || *v == '-' || n > UINT32_MAX) return Refuse(std::string("--seed: ") + v + " is not a number from 0 to 4294967295");
            seed = static_cast<uint32_t>(n);
        }
        else if (a == "run") run = true;
        else if (a == "--script" && i + 1 < argc) script = argv[++i];
        else return Usage();
    }
    if (run && script.empty()) return Usage();
    std::error_code ec;
    if (!contentDir.empty()) {
        if (!std::filesystem::is_directory(contentDir, ec)) return Refuse("--content: " + contentDir + " is not a folder");
        engine::Resources::SetContentRoot(contentDir);
    }
    std::ifstream in;
    if (run)
        if (int rc = OpenScript(script, in)) return rc;

    if (const char* key = std::getenv("QUELLMARK_RELAY_KEY"); key && *key) settings.relayKey = key;
    engine::Application::SetPersistentDataPath(engine::Application::DefaultDataPath(dataDir));
    if (seed) engine::Random::InitState(*seed);
    else if (!run) engine::Random::InitState(std::random_device{}());
    engine::Engine engine(scenes::GameBuildList());
    scenes::RegisterContent();
    engine.Boot(0);

    return Session(engine, run, in, script);
}
