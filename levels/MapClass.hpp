#pragma once
// One map of the catalogue: where its levels are played and how its cards look.
#include <string>

class MapClass {
public:
    std::string MapTitle;   ///< shown in upper case on the level cards
    std::string MapSprite;  ///< sprite name of the card background
    std::string SceneName;  ///< scene the map's levels are played in; also the online key "map"
};
