#include "core/LoaderManager.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "online/VornickNetworkManager.hpp"

using namespace engine;

void LoaderManager::Start() {
    if (auto* net = FindObjectOfType<VornickNetworkManager>()) net->IsGarage = false;
    Time::timeScale = 1.f;
    StartCoroutine(LoaderAsync());
}

Routine LoaderManager::LoaderAsync() {
    co_await WaitForSeconds{0.1f};
    if (PrefKeys::NextScene.Has()) {
        std::string next = PrefKeys::NextScene.Get();
        // The loading scene itself would open this loader again, and again, for ever.
        const bool itself = SceneManager::GetBuildIndexByName(next) == gameObject()->scene()->buildIndex();
        if (!itself) async = SceneManager::LoadSceneAsync(next);
        if (!async) {
            // Every writer names a scene that exists; a stray value must not strand the player here.
            Debug::LogError("LoaderManager: \"NextScene\" names the scene \"" + next + "\", which " +
                            (itself ? "is this loading scene" : "is not in the build list") +
                            "; opening the garage instead");
            async = SceneManager::LoadSceneAsync(1);
        }
    } else {
        async = SceneManager::LoadSceneAsync(1);
    }
    if (!async) co_return;
    while (!async->isDone) {
        if (loadingBar) DOFillAmount(loadingBar.get(), async->progress, 0.1f)->SetEase(Ease::InOutQuart);
        co_await NextFrame{};
    }
    co_await NextFrame{};
}
