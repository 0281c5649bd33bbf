/*
 * Keeps one table that maps ids to live objects and uses generations to make old ids stop
 * resolving. Constructors take a slot and the destructor frees it. For a hierarchy copy, ids are
 * reserved first, a TranslationScope makes copied handles point at them, and each copy then adopts
 * its own.
 */
#include "engine/core/Object.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // index 0 is the null id
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable t;
    return t;
}

ObjectId Allocate(Object* o) {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = o;
    return ObjectId{index, t.slots[index].generation};
}

// Raising the generation invalidates every handle to the old object: freeing {5, 1} leaves slot 5
// at generation 2, so its next user gets {5, 2}.
void Free(ObjectId id) {
    SlotTable& t = Table();
    Slot& s = t.slots[id.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(id.index);
}

// Only this file touches it: a thread-local reached from other files goes through a wrapper that
// some optimised, sanitized builds mis-check.
thread_local const detail::IdTranslation* t_translation = nullptr;

}  // namespace

namespace detail {

ObjectId CopiedId(ObjectId id) {
    if (!t_translation || id.null()) return id;
    auto it = t_translation->find(id);
    return it == t_translation->end() ? id : it->second;
}

ObjectId ReserveId() { return Allocate(nullptr); }

// An adopted id has its object set, and one already released has a newer generation; both are left
// alone.
void ReleaseReservedId(ObjectId id) {
    const Slot& s = Table().slots[id.index];
    if (!s.object && s.generation == id.generation) Free(id);
}

TranslationScope::TranslationScope(const IdTranslation& translation) : previous_(t_translation) {
    t_translation = &translation;
}

TranslationScope::~TranslationScope() { t_translation = previous_; }

}  // namespace detail

Object::Object() : id_(Allocate(this)) {}
Object::Object(const Object&) : id_(Allocate(this)) {}

Object::~Object() { Free(id_); }

void Object::AdoptId(ObjectId reserved) {
    Slot& s = Table().slots[reserved.index];
    if (s.object || s.generation != reserved.generation) return;  // not a reservation
    // Free grows only the free list, not the slots, so the reference s stays valid across this
    // call.
    Free(id_);
    s.object = this;
    id_ = reserved;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
