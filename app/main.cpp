// quellmark: boots the game at the loading scene and plays it from a script or from standard input.
//
//   quellmark [--data DIR] run --script FILE   headless on the fixed clock, as fast as it goes
//   quellmark [--data DIR]                     commands typed on standard input, paced to real time
#include <fstream>
#include <iostream>
#include <string>

#include "app/runner/GameInput.hpp"
#include "app/runner/ScriptRunner.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "scenes/BuildList.hpp"

namespace {

int Usage() {
    std::cerr << "usage: quellmark [--data DIR] [run --script FILE]\n";
    return runner::kBadScript;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, script;
    bool run = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) dataDir = argv[++i];
        else if (a == "run") run = true;
        else if (a == "--script" && i + 1 < argc) script = argv[++i];
        else return Usage();
    }
    if (run && script.empty()) return Usage();

    engine::Application::SetPersistentDataPath(engine::Application::DefaultDataPath(dataDir));
    engine::Engine engine(scenes::GameBuildList());
    scenes::RegisterContent();
    engine.Boot(0);

    runner::ScriptRunner r(engine, std::cout, runner::GameInput(), !run);
    if (!run) return r.Run(std::cin, "stdin");
    std::ifstream in(script);
    if (!in) {
        std::cout << script << ": cannot open the script\n";
        return runner::kBadScript;
    }
    return r.Run(in, script);
}
