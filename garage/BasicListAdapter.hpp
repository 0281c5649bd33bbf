#pragma once
// The garage's level-select list: one card per catalogue level, built once per visit to the
// garage, scrolled to the player's furthest levels. A card shows its map, a lock while the
// level is out of reach, a play mark on the levels to play next and the stars of a passed level;
// clicking it starts the level it shows.
// Fields set in scenes/LevelListContent.cpp (BuildLevelList).
#include <string>
#include <vector>

#include "engine/core/Inspect.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/ScrollList.hpp"
#include "garage/MyListItemModel.hpp"
#include "garage/MyListItemViewsHolder.hpp"
#include "levels/LevelScript.hpp"

class BasicListAdapter : public engine::ListAdapter<engine::BaseParams, MyListItemViewsHolder>,
                         public engine::Inspectable {
public:
    ENGINE_COMPONENT(BasicListAdapter)

    static constexpr engine::Color kYellowStar{1.f, 0.922f, 0.016f, 1.f};
    static constexpr engine::Color kGreyStar{0.5f, 0.5f, 0.5f, 1.f};

    engine::ItemStore<MyListItemModel> Data;
    engine::Ref<LevelScript> levelScript;
    int CurrentLevel = 0;  ///< "LastCurrentLevel": one past the highest level id finished

    void Start() override;
    /// Builds a model per catalogue entry once the garage has refreshed the catalogue.
    engine::Routine FetchMoreItemsFromDataSourceAndUpdate(int count);
    /// Hands the models to the list and scrolls to the furthest levels.
    void OnDataRetrieved(std::vector<MyListItemModel> newItems);

    /// The cards in view: "season 1 stars 2/3, season 2 play, season 3 locked".
    std::string InspectState() const override;

protected:
    MyListItemViewsHolder* CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(MyListItemViewsHolder& vh) override;
};
