#pragma once
// The data of one level card, taken from the catalogue when the list is built.
#include <cstdint>
#include <string>

class MyListItemModel {
public:
    std::string title;       ///< "SEASON " + (levelID + 1)
    std::string background;  ///< sprite of the level's map
    bool isPassed = false;   ///< as the catalogue said when the list was built
    std::int32_t id = 0;     ///< levelID of the entry
};
