// quellmark: boots the game at the loading scene and plays it from a script or from standard input.
//
//   quellmark [--data DIR] [--content DIR] run --script FILE   headless on the fixed clock, as fast as it goes
//   quellmark [--data DIR] [--content DIR]                     commands typed on standard input, paced to real time
//   quellmark [--data DIR] [--content DIR] --live              full-screen on the terminal, driven with the keys
//   quellmark save-level DIR [N ...]   writes the level files of the level-design scenes into DIR
//   quellmark record-ghost DIR N [--script FILE]   plays level N with the ghost recorder; saves into DIR
//
// Online settings (before run): --server-list URL, --server-list-fallback URL, --address-service URL,
// --country-service URL; the relay key is $QUELLMARK_RELAY_KEY, else the relay's default.
// --seed N starts the random stream from N; without it a script draws the same every run (so that
// it replays) and a typed session draws anew each time (so that two players are not both GUEST690).
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/runner/GameInput.hpp"
#include "app/runner/LiveView.hpp"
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
int SaveLevel(const std::string& dir, const std::vector<int>& levels) {
    for (int level : levels)
        if (!HasLayout(level))
            return Refuse("save-level: there is no level " + std::to_string(level) + " (the levels are 0 to " +
                          std::to_string(LevelLayouts().size() - 1) + ")");
    auto scratch = std::filesystem::temp_directory_path() / ("quellmark-save-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(scratch.string());
    int rc = scenes::SaveLevels(dir, levels);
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
int RecordGhost(const std::string& dir, int level, const std::string& script) {
    if (!HasLayout(level)) return Refuse("record-ghost: there is no level " + std::to_string(level));
    const bool run = !script.empty();
    std::ifstream in;
    if (run)
        if (int rc = OpenScript(script, in)) return rc;
    auto scratch = std::filesystem::temp_directory_path() / ("quellmark-ghost-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    engine::Application::SetPersistentDataPath(scratch.string());
    int rc;
    {
        engine::Engine engine(scenes::GhostRecordingBuildList(dir));
        scenes::RegisterContent();
        scenes::PrepareGhostRecording(level);
        engine.Boot(0);
        rc = Session(engine, run, in, run ? script : "stdin");
    }
    std::filesystem::remove_all(scratch);
    return rc;
}

struct Options {
    std::string dataDir, contentDir;
    std::string script, strayScript;  ///< run's --script, and one given without run
    std::optional<int64_t> seed;
    std::string designDir;  ///< save-level and record-ghost write here
    std::vector<int> levels;
    int ghostLevel = 0;
    bool live = false;
};

// The whole command line; subcommands take the game's options after them too.
void Describe(CLI::App& app, Options& o, online::OnlineSettings& settings) {
    app.set_version_flag("--version", "quellmark " QM_VERSION);
    app.fallthrough();
    app.footer(
        "Without a subcommand the game reads commands typed on standard input, paced to real time;\n"
        "type help for the list. Answers go to standard output, logs and errors to standard error.");
    app.add_option("--data", o.dataDir,
                   "the player's data folder (else $QUELLMARK_DATA, else $XDG_DATA_HOME/quellmark)")
        ->type_name("DIR");
    app.add_option("--content", o.contentDir, "plays the level files and sounds of this folder in place of content/")
        ->type_name("DIR");
    app.add_option("--server-list", settings.serverList, "where the relay server list is read")->type_name("URL");
    app.add_option("--server-list-fallback", settings.serverListFallback, "the list read when the first fails")
        ->type_name("URL");
    app.add_option("--address-service", settings.publicAddressService, "answers this machine's public address")
        ->type_name("URL");
    app.add_option("--country-service", settings.countryService, "answers URL/ADDRESS/country/ with a country code")
        ->type_name("URL");
    app.add_option("--seed", o.seed,
                   "starts the random stream from N, 0 to 4294967295 (else a script draws the same\n"
                   "every run, a typed session anew)")
        ->type_name("N")
        ->check(CLI::Range(int64_t{0}, int64_t{UINT32_MAX}).description(""));
    app.add_option("--script", o.strayScript)->group("");
    app.add_flag("--live", o.live,
                 "plays full-screen on the terminal, driven with the keys, instead of typed commands");

    CLI::App* run = app.add_subcommand("run", "plays a script on the fixed clock, as fast as it goes");
    run->add_option("--script", o.script, "the script to play")->type_name("FILE");
    CLI::App* save = app.add_subcommand("save-level", "writes the level files of the level-design scenes into DIR");
    save->add_option("DIR", o.designDir, "the folder to write")->required();
    save->add_option("LEVEL", o.levels, "the levels to write (all when none)");
    CLI::App* ghost = app.add_subcommand("record-ghost", "plays LEVEL with the ghost recorder; saves into DIR");
    ghost->add_option("DIR", o.designDir, "the folder the ghost is saved in")->required();
    ghost->add_option("LEVEL", o.ghostLevel, "the level to drive")->required();
    ghost->add_option("--script", o.script, "drives it from a script instead of typed commands")->type_name("FILE");
    app.require_subcommand(0, 1);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    online::OnlineSettings& settings = online::OnlineSettings::Current();
    CLI::App app{"quellmark: a car-parking game, played headless from commands", "quellmark"};
    Describe(app, o, settings);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : runner::kBadScript;
    }
    std::error_code ec;
    if (!o.contentDir.empty()) {
        if (!std::filesystem::is_directory(o.contentDir, ec))
            return Refuse("--content: " + o.contentDir + " is not a folder");
        engine::Resources::SetContentRoot(o.contentDir);
    }
    if (app.got_subcommand("save-level")) return SaveLevel(o.designDir, o.levels);
    if (app.got_subcommand("record-ghost")) return RecordGhost(o.designDir, o.ghostLevel, o.script);

    const bool run = app.got_subcommand("run");
    if (!o.strayScript.empty() && !run)
        return Refuse(
            "--script goes with run (quellmark run --script FILE); without run the game reads typed commands");
    if (!o.strayScript.empty()) o.script = o.strayScript;
    if (run && o.script.empty()) return Refuse("run: --script FILE names the script to play");
    if (run && o.live) return Refuse("--live plays at the terminal: it does not go with run");
    std::ifstream in;
    if (run)
        if (int rc = OpenScript(o.script, in)) return rc;

    const std::string data = engine::Application::DefaultDataPath(o.dataDir);
    if (const std::string why = engine::Application::CheckDataFolder(data); !why.empty())
        return Refuse((o.dataDir.empty() ? "the data folder " : "--data: ") + data + " " + why);
    if (const char* key = std::getenv("QUELLMARK_RELAY_KEY"); key && *key) settings.relayKey = key;
    engine::Application::SetPersistentDataPath(data);
    if (o.seed) engine::Random::InitState(static_cast<uint32_t>(*o.seed));
    else if (!run) engine::Random::InitState(std::random_device{}());
    engine::Engine engine(scenes::GameBuildList());
    scenes::RegisterContent();
    engine.Boot(0);

    if (o.live) {
        std::string why;
        return runner::RunLive(engine, why) == runner::kOk ? 0 : Refuse("--live: " + why);
    }
    return Session(engine, run, in, o.script);
}
