#pragma once
// Scenes, the build list and scene loading.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Scene;

/// A scene of the build list: its name and the builder that fills it with objects.
struct SceneInfo {
    std::string name;
    std::function<void(Scene&)> build;
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Every object of the scene in the order they came; null where one has left since.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    bool isLoaded() const { return !building_; }

    /// Per-scene state of an engine module (a physics world, say), made on first use and
    /// destroyed after the scene's objects.
    template <class T>
    T& Ext() {
        auto& slot = ext_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindExt() {
        auto it = ext_.find(std::type_index(typeid(T)));
        return it == ext_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool building_ = false;
    bool live_ = true;  // false for the template pool
    void AddObject(std::unique_ptr<GameObject> go);
    /// Takes the object out, found at its slot and leaving a hole that a later compaction closes,
    /// so that tearing down a scene of many objects stays linear. Null when it is not here.
    std::unique_ptr<GameObject> TakeObject(GameObject* go);
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t holes_ = 0;
    std::map<std::type_index, std::shared_ptr<void>> ext_;
};

/// An asynchronous scene load: progress runs 0..1 over a few frames, then the scene opens.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
};

class SceneManager {
public:
    /// Replaces the active scene at the end of this frame (persistent objects stay).
    static bool LoadScene(int buildIndex);
    static bool LoadScene(const std::string& name);
    /// Starts an asynchronous load; null (and an error line) when the scene is not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings();
    /// Build index of a scene name, or -1.
    static int GetBuildIndexByName(const std::string& name);
};

/// Visits every object of the active scene, then of the persistent set, in creation order.
void ForEachLoadedObject(const std::function<void(GameObject*)>& visit);

}  // namespace engine
