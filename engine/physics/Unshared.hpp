#pragma once
// A pointer to a component's live engine-side state (Bullet objects and the like) that a copy does not
// take: Instantiate copies components, and a copy must build its own state once it is awakened.
#include <memory>

namespace engine {

/// State that the physics world owns; the component only points at it.
template <class T>
struct Unshared {
    T* ptr = nullptr;
    Unshared() = default;
    Unshared(const Unshared&) {}
    Unshared& operator=(const Unshared&) { return *this; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

/// State that the component owns. Its copy constructor and destructor are defined where T is complete.
template <class T>
struct UnsharedOwned {
    std::unique_ptr<T> ptr;
    UnsharedOwned() = default;
    UnsharedOwned(const UnsharedOwned&) {}
    UnsharedOwned& operator=(const UnsharedOwned&) { return *this; }
};

}  // namespace engine
