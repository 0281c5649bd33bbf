#pragma once
// Where the game keeps its files on this device.
#include <string>

namespace engine {

class Application {
public:
    /// The per-user data folder (no trailing slash). Set once at start-up; tests set a fresh folder.
    static const std::string& persistentDataPath();
    /// Sets the data folder and creates it when missing.
    static void SetPersistentDataPath(const std::string& path);
    /// The data folder of a normal start: `--data DIR` (passed here), else $QUELLMARK_DATA,
    /// else $XDG_DATA_HOME/quellmark, else ~/.local/share/quellmark.
    static std::string DefaultDataPath(const std::string& commandLineDir = "");
    /// Creates the folder when missing and proves it takes a new file; empty when it does, else
    /// why not ("is not a folder", "cannot be written: Read-only file system").
    static std::string CheckDataFolder(const std::string& path);
    /// Frames per second the game asks for; -1 the platform's default. Headless, only kept.
    static inline int targetFrameRate = -1;
};

}  // namespace engine
