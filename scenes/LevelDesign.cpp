/*
 * Turns level layouts into scenes and has the level loader write them out as files.
 * LevelDesignScene wraps a layout in a scene whose build function calls LayOut; SaveLevels boots
 * that scene in an engine of its own for each wanted level, then compares the file on disk with
 * the loader's data. The level assets are registered before the boot, because LayOut takes its
 * templates from them.
 */
#include "scenes/LevelDesign.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/resources/Resources.hpp"
#include "levels/LevelElements.hpp"
#include "levels/LevelLoader.hpp"
#include "scenes/LevelScenes.hpp"
#include "scenes/MapScenes.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

namespace {

// A kind holds either one template or a list of them, both reached through member pointers into
// LevelElements. For a single kind the variant is ignored, so -1 is fine there; for a list, -1 or
// an index past the end gives null, as does an unknown kind.
const engine::GameObject* TemplateOf(const LevelElements& props, const PlacedObject& o) {
    const LevelKind* kind = FindLevelKind(o.kind);
    if (!kind) return nullptr;
    if (kind->single) return (props.*(kind->single)).get();
    const auto& list = props.*(kind->variants);
    return o.variant >= 0 && o.variant < static_cast<int>(list.size()) ? list[o.variant].get() : nullptr;
}

void LayOut(const LevelLayout& layout, const std::string& folder) {
    LevelLoader* loader = BuildMap(layout.map);
    // These fields must be filled in during the build, since the loader saves when the scene
    // starts.
    loader->DEVMODE = true;
    loader->isLoadLevel = false;
    loader->levelID = layout.levelID;
    loader->TargetTime = layout.timer;
    loader->HasTraffic = layout.traffic;
    loader->TrafficCars = layout.trafficCars;
    loader->pathToResources = folder;

    auto props = engine::Assets::Get<LevelElements>(kLevelElementsAsset);
    for (const PlacedObject& o : layout.objects) {
        // A missing template costs only its own object: the error is logged and the rest is still
        // placed. If the asset itself is missing, every object ends up there.
        const engine::GameObject* t = props ? TemplateOf(*props, o) : nullptr;
        if (!t) {
            engine::Debug::LogError("Level " + std::to_string(layout.levelID) + " layout: no template for " + o.kind +
                                    " " + std::to_string(o.variant));
            continue;
        }
        engine::GameObject* placed = engine::Instantiate(t, loader->levelObjects.get());
        placed->transform()->SetPositionAndRotation(o.position, engine::Quaternion::Euler(o.rotation));
        placed->transform()->localScale = o.scale;
    }
    AddNode(loader->carParent.get(), "StartPoint", layout.startPosition, layout.startRotation);
    AddNode(loader->carParent.get(), "OpponentPoint", layout.opponentPosition, layout.opponentRotation);
}

}  // namespace

engine::SceneInfo LevelDesignScene(const LevelLayout& layout, const std::string& folder) {
    return {"LevelDesign " + std::to_string(layout.levelID),
            [layout, folder](engine::Scene&) { LayOut(layout, folder); }};
}

int SaveLevels(const std::string& folder, const std::vector<int>& levels) {
    int failures = 0;
    for (const LevelLayout& layout : LevelLayouts()) {
        if (!levels.empty() && std::find(levels.begin(), levels.end(), layout.levelID) == levels.end()) continue;
        // Each level gets a fresh engine that is destroyed at the end of its pass, so two never
        // exist at once.
        engine::Engine e({LevelDesignScene(layout, folder)});
        RegisterLevelAssets();
        e.Boot(0);
        // The loader saved at its creation; what it saved must be what is on disk now.
        const LevelLoader* loader = LevelLoader::instance.get();
        const auto written = engine::ReadFile(folder + "/Level " + std::to_string(layout.levelID) + ".json");
        // A missing loader, an unreadable file or a differing text counts as a failure. Comparing
        // the text catches an older file with other contents that could not be overwritten. The
        // remaining levels are still tried.
        if (!loader || !written || *written != engine::ToJsonText(loader->allLevelData)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace scenes
