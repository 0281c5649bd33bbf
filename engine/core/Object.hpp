#pragma once
// Identity of engine objects and weak handles to them.
//
// Every GameObject and Component has an ObjectId: a slot index plus a generation. A handle
// (`Ref<T>`) stores only the id, owns nothing, and resolves to null once the object is destroyed,
// which is what "the object exists" means to the game. A raw pointer lives only inside one call.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    auto operator<=>(const ObjectId&) const = default;
    bool null() const { return index == 0; }
};

class Object {
public:
    Object();
    /// A copy is a new object with its own identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }
    /// The live object with this id, or null when it was destroyed (or never existed).
    static Object* Resolve(ObjectId id);

private:
    friend class GameObject;
    /// Takes over an id reserved for this object (Instantiate's copies) in place of its own.
    void AdoptId(ObjectId reserved);
    ObjectId id_;
};

namespace detail {
/// The id a handle copy holds. While Instantiate copies a hierarchy, an id of an object inside
/// the original becomes the id reserved for that object's copy; any other id stays as it is.
/// A copy is translated as it is made and nothing is remembered, so no handle is ever written
/// to after the copy, wherever it lives and however briefly.
ObjectId CopiedId(ObjectId id);

/// The ids of one Instantiate: original id -> id reserved for its copy.
using IdTranslation = std::map<ObjectId, ObjectId>;
/// Reserves a fresh id that no object holds yet (Resolve gives null until one adopts it).
ObjectId ReserveId();
/// Gives back a reserved id that no object adopted.
void ReleaseReservedId(ObjectId id);
/// Makes handle copies on this thread follow `translation` until the scope ends (scopes nest).
class TranslationScope {
public:
    explicit TranslationScope(const IdTranslation& translation);
    ~TranslationScope();
    TranslationScope(const TranslationScope&) = delete;
    TranslationScope& operator=(const TranslationScope&) = delete;

private:
    const IdTranslation* previous_;
};
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : id_(detail::CopiedId(o.id())) {}
    Ref(const Ref& o) : id_(detail::CopiedId(o.id_)) {}
    Ref& operator=(const Ref& o) {
        id_ = detail::CopiedId(o.id_);
        return *this;
    }

    /// The object, or null when it is gone.
    T* get() const {
        Object* o = Object::Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace engine
