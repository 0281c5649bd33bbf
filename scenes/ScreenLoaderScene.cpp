/*
 * Builds the loading screen in order: the services, the network manager and the level catalogue
 * come first, then the canvas with its title and bar, and last the LoaderManager, which is given
 * that bar to drive.
 */
#include "core/LoaderManager.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/LevelCatalogue.hpp"
#include "scenes/NetworkContent.hpp"
#include "scenes/ServicesContent.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

void BuildScreenLoader(Scene&) {
    // The services every screen calls live from the first scene on.
    BuildPersistentServices();
    BuildNetworkManager();
    BuildLevelCatalogue();
    GameObject* canvas = ui::Canvas("LoaderCanvas");
    ui::Label(canvas->transform(), "Title", "LOADING...");
    Image* bar = ui::Picture(canvas->transform(), "LoadingBar", "LoadingBar", true);
    GameObject::Create("Loader")->AddComponent<LoaderManager>()->loadingBar = bar;
}

}  // namespace scenes
