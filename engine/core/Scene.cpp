/*
 * Owns a scene's objects in a vector of slots and sends load requests to the engine. Each object
 * remembers its slot, so removal needs no search; it leaves a null hole, which readers of the list
 * must skip. The SceneManager calls turn an index or name into a checked build index before
 * anything is requested.
 */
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
        if (o && !o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

// The slot is recorded before the push, while the size still equals the index the object will get.
void Scene::AddObject(std::unique_ptr<GameObject> go) {
    go->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::TakeObject(GameObject* go) {
    const size_t slot = go->sceneSlot_;
    // The slot number alone proves nothing, as it may belong to another scene's list; the pointer
    // comparison decides.
    if (slot >= objects_.size() || objects_[slot].get() != go) return nullptr;
    std::unique_ptr<GameObject> taken = std::move(objects_[slot]);
    // Compaction waits for at least 33 holes that also fill more than half the list: 64 slots
    // compact at the 33rd hole, 100 slots at the 51st.
    if (++holes_ > 32 && holes_ * 2 > objects_.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            if (i != kept) objects_[kept] = std::move(objects_[i]);
            // Survivors keep their order but move down, so their recorded slots must follow or a
            // later TakeObject would miss them.
            objects_[kept]->sceneSlot_ = kept;
            ++kept;
        }
        objects_.resize(kept);
        holes_ = 0;
    }
    return taken;
}

void ForEachLoadedObject(const std::function<void(GameObject*)>& visit) {
    Engine& e = Engine::Current();
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        // The size and element are read afresh on each turn, so a visit may add objects to the
        // scene; those are visited too.
        for (size_t i = 0; i < s->objects().size(); ++i)
            if (GameObject* go = s->objects()[i].get()) visit(go);
    }
}

// When two scenes share a name, the first in the list wins.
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
    // A rejected index has been logged by now and stops here, before the engine is asked; the null
    // means that no operation tracks this load.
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
    // The request and the caller share this one operation, which is how the caller can follow the
    // load.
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
