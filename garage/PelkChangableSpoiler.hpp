#pragma once
// Spoiler prices; spoiler id i is child i of each car's SpoilerSpawnPoint.
#include <memory>
#include <vector>

struct ChangableSpoiler {
    int price = 0;
};

class PelkChangableSpoiler {
public:
    std::vector<ChangableSpoiler> spoilerls;

    static inline std::shared_ptr<PelkChangableSpoiler> instance;
    /// Loads the catalogue "ChangableSpoiler" on first use; stays loaded for the run.
    static PelkChangableSpoiler* Instance();
};
