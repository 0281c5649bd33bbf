#pragma once
// GameObjects: named, tagged, layered holders of components in a scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// Creates an object in the active scene (or in the scene being built), under `parent` if given
    /// (then in the parent's scene). Its components are awakened as they are added when the scene is
    /// running; objects of a scene being built are awakened when the build ends.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Creates a template: kept outside every scene, never awakened, only copied by Instantiate.
    static GameObject* CreateTemplate(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; OnEnable/OnDisable run down the hierarchy, and
    /// deactivation stops the routines of its behaviours.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isTemplate() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component made elsewhere (Instantiate's copies).
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First match on this object, then its children depth first (active ones only unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// First match on this object, then up its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g;
             g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first active object with that name in the loaded scenes; a name with '/' is a path from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// "Root/Child/Leaf" path of this object, for logs and the script runner.
    std::string Path() const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    GameObject() = default;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_->children()) ch->gameObject()->CollectInChildren(out, includeInactive);
    }
    void RefreshActive(bool parentActive);
    void MoveToScene(Scene* target);
    static void ReserveCopyIds(const GameObject* src, detail::IdTranslation& ids);
    static GameObject* CopyTree(const GameObject* src, Transform* parent, const detail::IdTranslation& ids);
    friend GameObject* Instantiate(const GameObject* original, Transform* parent);
    friend void DontDestroyOnLoad(GameObject* object);
    static GameObject* CreateIn(Scene* scene, std::string name, Transform* parent);
    void EraseFromScene();
    bool SceneRunning() const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    size_t sceneSlot_ = 0;  // its place in its scene's list of objects
    std::vector<std::unique_ptr<Component>> components_;
};

/// Copies a template or live object with its children and components; handles that pointed inside
/// the original point at the copies. The copy goes under `parent` (keeping the original's local
/// pose) or to the active scene root, and is awakened there.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// As above, at a world pose.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Copies the object that holds the component and returns the copy's matching component.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(component->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

/// Destroys an object (with its children) or a component at the end of the frame, or after `delay` seconds.
void Destroy(Object* object, float delay = 0.f);
/// Moves a root object and its children to the set of objects that survive scene changes.
void DontDestroyOnLoad(GameObject* object);

/// First component of that type on an active object of the loaded scenes (inactive ones too if asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/Scene.hpp"

namespace engine {
template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoadedObject([&](GameObject* g) {
        if (found || (!includeInactive && !g->activeInHierarchy())) return;
        found = g->GetComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachLoadedObject([&](GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy()) return;
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    });
    return out;
}
}  // namespace engine
