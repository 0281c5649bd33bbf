#pragma once
// The loading scene's script: opens the scene named in "NextScene" (the garage when absent)
// asynchronously behind a progress bar.
// Fields set in scenes/ScreenLoaderScene.cpp (BuildScreenLoader).
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Widgets.hpp"

class LoaderManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(LoaderManager)

    std::shared_ptr<engine::AsyncOperation> async;  ///< the load in progress
    engine::Ref<engine::Image> loadingBar;          ///< may be absent

    void Start() override;
    engine::Routine LoaderAsync();
};
