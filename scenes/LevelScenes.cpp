/*
 * Lists the map scenes with the function that builds each, and fills engine::Assets with the
 * level, traffic, wheel, spoiler and car catalogues under fixed names. RegisterLevelAssets ends by
 * clearing the cached catalogue instances, so that none outlives the templates it points at.
 */
#include "scenes/LevelScenes.hpp"

#include "engine/resources/Resources.hpp"
#include "scenes/BigCityScene.hpp"
#include "scenes/CarModels.hpp"
#include "scenes/CityTraffic.hpp"
#include "scenes/LevelProps.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "scenes/MapScenes.hpp"

namespace scenes {

std::vector<engine::SceneInfo> MapScenes() {
    std::vector<engine::SceneInfo> list;
    // Each closure owns a std::string copy of its map's name, so it can run long after this loop
    // has ended.
    for (const char* map : {kMapParkingLot, kMapHarbour, kMapDowntown})
        list.push_back({map, [name = std::string(map)](engine::Scene&) { BuildMap(name); }});
    list.push_back({kMapBigCity, BuildBigCity});
    return list;
}

void RegisterLevelAssets() {
    using engine::Assets;
    Assets::Register(kLevelElementsAsset, BuildLevelElements(false));
    Assets::Register(kLevelElementsOnlineAsset, BuildLevelElements(true));
    Assets::Register(kMapPropTemplatesAsset, BuildMapPropTemplates());
    Assets::Register(kTrafficPoolOfflineAsset, BuildTrafficPool(false));
    Assets::Register(kTrafficPoolOnlineAsset, BuildTrafficPool(true));
    // The wheels come before the cars because both car lists are built from this same catalogue.
    auto wheels = BuildWheelCatalogue();
    Assets::Register(WheelCatalogue::kResourceName, wheels);
    Assets::Register(kSpoilersAsset, BuildSpoilerCatalogue());
    Assets::Register(kOfflineCarsAsset, BuildOfflineCars(*wheels));
    Assets::Register(AllowedCarOnline::kResourceName, BuildOnlineCars(*wheels));
    // A catalogue loaded before points at the templates of an engine that is gone.
    AllowedCar::instance.reset();
    AllowedCarOnline::instance.reset();
    WheelCatalogue::instance.reset();
    PelkChangableSpoiler::instance.reset();
}

}  // namespace scenes
