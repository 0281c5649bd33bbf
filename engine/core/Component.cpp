/*
 * Ties components to their object and passes coroutines and timed calls on to the current engine,
 * which files them under the behaviour's pointer. SetEnabled runs OnEnable or OnDisable only when
 * the object is active and the behaviour has been awakened. CallMethod finds methods by name in
 * the class's own table.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, so that the returned reference stays valid for a component without an object.
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

Behaviour::~Behaviour() {
    if (Engine::Exists()) Engine::Current().UnregisterBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake or on an inactive object only the flag changes.
    if (!awakened_ || !gameObject() || !gameObject()->activeInHierarchy()) return;
    if (value && !enableCalled_) {
        // Set before the callback, so that an OnEnable that disables the behaviour again still
        // gets its matching OnDisable.
        enableCalled_ = true;
        OnEnable();
        Engine::Current().ActivateBehaviour(this);
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine c) { Engine::Current().StopRoutine(c); }
void Behaviour::StopAllCoroutines() { Engine::Current().StopRoutinesOf(this); }

void Behaviour::Invoke(std::string_view method, float delay) {
    // The rate of -1 marks a single call. The name is copied because the caller's view may not
    // outlive the delay.
    Engine::Current().AddInvoke(this, std::string(method), delay, -1.f);
}
void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    Engine::Current().AddInvoke(this, std::string(method), delay, rate);
}
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(this, ""); }
void Behaviour::CancelInvoke(std::string_view method) {
    // To CancelInvokes an empty name means all of them, so it is held back here and cancels
    // nothing.
    if (!method.empty()) Engine::Current().CancelInvokes(this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const { return Engine::Current().IsInvoking(this, method); }

bool Behaviour::CallMethod(std::string_view method) {
    if (const MethodTable* t = GetMethodTable())
        for (const auto& m : *t)
            if (m.name == method) {
                m.call(this);
                return true;
            }
    Debug::LogError("Trying to Invoke method: " + std::string(TypeName()) + "." + std::string(method) +
                    " couldn't be called.");
    return false;
}

}  // namespace engine
