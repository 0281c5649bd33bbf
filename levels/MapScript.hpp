#pragma once
// The map list of the level catalogue, on the LevelScript's object; serves the online map chooser.
// Fields set in scenes/LevelCatalogue.cpp (BuildLevelCatalogue).
#include <vector>

#include "engine/core/Component.hpp"
#include "levels/MapClass.hpp"

class MapScript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(MapScript)

    std::vector<MapClass> maps;

    /// A map button of the online map chooser: stores the map and picks one of its levels.
    void SelectOnlineMap(int id);

    /// The map at `index`; nullptr, with an error logged, when the index is outside the list.
    const MapClass* MapAt(int index) const;
    /// True when some level of the catalogue is played in map `index`.
    bool HasLevels(int index) const;
};
