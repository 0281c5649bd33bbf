#pragma once
// Components and behaviours: the pieces of a GameObject and the callbacks the engine calls on them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Gives a component class the copy that Instantiate needs, and its type name. Put it in the
/// public part of every concrete component class.
#define ENGINE_COMPONENT(Type)                                                                            \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
    const char* TypeName() const override { return #Type; }

class Component;

namespace detail {
// Non-template walks of an object's components, so that a component's own lookups need only this
// header (a template defined elsewhere would go missing from a translation unit that forgot it).
using ComponentVisitor = bool (*)(Component* c, void* context);  ///< true stops the walk
enum class Walk { Self, Children, Parents };
/// Visits the object's components in order; Children goes on depth first through its descendants
/// (skipping inactive objects unless `includeInactive`), Parents up through its parents.
/// True when a visit stopped the walk. Allocates nothing.
bool VisitComponents(const GameObject* go, Walk walk, bool includeInactive, ComponentVisitor visit, void* context);
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const {
        return First<T>(detail::Walk::Self, true);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(detail::Walk::Children, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return First<T>(detail::Walk::Parents, true);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        detail::VisitComponents(
            gameObject_, detail::Walk::Children, includeInactive,
            [](Component* c, void* ctx) {
                if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
                return false;
            },
            &out);
        return out;
    }

    /// A fresh copy of this component for Instantiate; every concrete class gives one (ENGINE_COMPONENT).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual const char* TypeName() const { return "Component"; }

private:
    friend class GameObject;
    template <class T>
    T* First(detail::Walk walk, bool includeInactive) const {
        T* found = nullptr;
        detail::VisitComponents(
            gameObject_, walk, includeInactive,
            [](Component* c, void* ctx) {
                auto* t = dynamic_cast<T*>(c);
                if (t) *static_cast<T**>(ctx) = t;
                return t != nullptr;
            },
            &found);
        return found;
    }
    GameObject* gameObject_ = nullptr;
};

/// A named method that Invoke can call.
struct MethodEntry {
    std::string name;
    std::function<void(class Behaviour*)> call;
};
using MethodTable = std::vector<MethodEntry>;

/// Builds a class's table of methods callable by name: MakeMethodTable<Car>({{"Honk", &Car::Honk}}).
template <class T>
MethodTable MakeMethodTable(std::initializer_list<std::pair<const char*, void (T::*)()>> methods);

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Enables or disables the behaviour; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Callbacks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}

    /// Runs the routine on this behaviour: at once up to its first wait, then frame by frame.
    /// Refused with an error line when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    /// Calls the named method (from GetMethodTable) after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    /// Calls it after `delay`, then every `rate` seconds.
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    /// The class's methods callable by name; classes that use Invoke override this.
    virtual const MethodTable* GetMethodTable() const { return nullptr; }
    /// Calls a method of the table by name; false (and an error line) when there is none.
    bool CallMethod(std::string_view method);

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    size_t engineSlot_ = ~size_t{0};  // its place in the engine's list of awakened behaviours
};

template <class T>
MethodTable MakeMethodTable(std::initializer_list<std::pair<const char*, void (T::*)()>> methods) {
    MethodTable table;
    for (const auto& [name, member] : methods) {
        auto m = member;
        table.push_back({name, [m](Behaviour* b) { (static_cast<T*>(b)->*m)(); }});
    }
    return table;
}

}  // namespace engine
