#pragma once
// A pointer to a component's live engine-side state (Bullet objects and the like) that a copy does not
// take: Instantiate copies components, and a copy must build its own state once it is awakened.

namespace engine {

template <class T>
struct Unshared {
    T* ptr = nullptr;
    Unshared() = default;
    Unshared(const Unshared&) {}
    Unshared& operator=(const Unshared&) { return *this; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace engine
