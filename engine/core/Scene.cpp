#include "engine/core/Scene.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects first: their components may still reach the scene's module state.
    while (!objects_.empty()) objects_.pop_back();
    ext_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

void ForEachLoadedObject(const std::function<void(GameObject*)>& visit) {
    Engine& e = Engine::Current();
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        for (size_t i = 0; i < s->objects().size(); ++i) visit(s->objects()[i].get());
    }
}

int SceneManager::GetBuildIndexByName(const std::string& name) {
    const auto& list = Engine::Current().buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList().size()); }

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

static int CheckIndex(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneManager::sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list");
        return -1;
    }
    return buildIndex;
}

static int CheckName(const std::string& name) {
    int i = SceneManager::GetBuildIndexByName(name);
    if (i < 0) Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return i;
}

bool SceneManager::LoadScene(int buildIndex) {
    int i = CheckIndex(buildIndex);
    return i >= 0 && Engine::Current().RequestLoad(i, nullptr);
}

bool SceneManager::LoadScene(const std::string& name) {
    int i = CheckName(name);
    return i >= 0 && Engine::Current().RequestLoad(i, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    int i = CheckIndex(buildIndex);
    if (i < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    Engine::Current().RequestLoad(i, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int i = CheckName(name);
    if (i < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    Engine::Current().RequestLoad(i, op);
    return op;
}

}  // namespace engine
