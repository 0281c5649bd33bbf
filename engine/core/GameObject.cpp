/*
 * Builds, activates, searches, copies and deletes the objects of a scene. The scene owns each
 * object through a unique_ptr, while an object reaches its transform, parent and children through
 * raw pointers, so a hierarchy is walked by transforms but moved or erased object by object.
 * CreateIn is the single place where an object is made, and Create, CreateTemplate and CopyTree
 * all go through it. Activation flows down from SetActive through RefreshActive, which informs the
 * engine only while the scene is running.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <map>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

// A parent decides the scene, so a child made under an object in another scene lands there and not
// in the target scene.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : Engine::Current().targetScene();
    return CreateIn(scene, std::move(name), parent);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    return CreateIn(Engine::Current().templateScene(), std::move(name), nullptr);
}

// Popping from the back destroys components in reverse order of attachment. Slot 0 is left for the
// vector's own destructor, because CreateIn put the transform there.
GameObject::~GameObject() {
    // Components go before the transform they may still look at.
    while (components_.size() > 1) components_.pop_back();
}

bool GameObject::isTemplate() const { return scene_ && scene_ == Engine::Current().templateScene(); }

bool GameObject::SceneRunning() const { return scene_ && scene_->live_ && !scene_->building_; }

// The back pointer is set before Awaken, so code that runs on awakening can already reach its
// object. The raw pointer is taken first because `c` is empty after the move.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // A behaviour added to an inactive object is not awakened here; RefreshActive calls Awaken
    // once the object becomes active.
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && SceneRunning() && activeInHierarchy_)
        Engine::Current().Awaken(this);
    return raw;
}

// A root counts as having an active parent. Under an inactive parent, switching on changes only
// activeSelf_: RefreshActive computes false && true, finds no change and stops.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stopping here also skips the whole subtree, which is right because the children depend on
    // this object only through activeInHierarchy_.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (SceneRunning()) {
        Engine& e = Engine::Current();
        if (now) {
            e.Awaken(this);
        } else {
            // Indexing with a fresh size() on each pass, here and over the children below, keeps
            // the loop valid if a callback makes the vector grow; iterators could dangle.
            for (size_t i = 0; i < components_.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) e.DeactivateBehaviour(b);
        }
    }
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject()->RefreshActive(now);
}

// Children are moved one by one, since the scene and not the parent owns them. TakeObject hands
// over ownership, and scene_ changes only after the transfer.
void GameObject::MoveToScene(Scene* target) {
    Scene* from = scene_;
    if (from == target) return;
    if (auto taken = from->TakeObject(this)) target->AddObject(std::move(taken));
    scene_ = target;
    for (Transform* c : transform_->children()) c->gameObject()->MoveToScene(target);
}

namespace detail {

// Returns true as soon as the visitor does, which ends the whole walk. Templates pass the activity
// test even when inactive, so their components can be found; a walk up the parents ignores
// activity altogether.
bool VisitComponents(const GameObject* go, Walk walk, bool includeInactive, ComponentVisitor visit, void* context) {
    if (!go) return false;
    if (walk == Walk::Children && !includeInactive && !go->activeInHierarchy() && !go->isTemplate()) return false;
    for (const auto& c : go->components())
        if (visit(c.get(), context)) return true;
    if (walk == Walk::Children) {
        for (Transform* ch : go->transform()->children())
            if (VisitComponents(ch->gameObject(), walk, includeInactive, visit, context)) return true;
    } else if (walk == Walk::Parents) {
        if (Transform* p = go->transform()->parent())
            return VisitComponents(p->gameObject(), walk, includeInactive, visit, context);
    }
    return false;
}

}  // namespace detail

std::string GameObject::Path() const {
    std::string p = name;
    // Built from the leaf upwards by prepending: "Leaf", then "Child/Leaf", then
    // "Root/Child/Leaf".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    if (name.find('/') != std::string_view::npos) {
        bool rooted = name.front() == '/';
        if (rooted) name.remove_prefix(1);
        // For "/Root/Child/Leaf" the leading slash is dropped, rootName becomes "Root" and rest
        // "Child/Leaf". Without the leading slash the result is the same, as both forms start at a
        // root.
        size_t slash = name.find('/');
        std::string_view rootName = name.substr(0, slash), rest = name.substr(slash + 1);
        ForEachLoadedObject([&](GameObject* g) {
            // The visit is not cut short after a match, so `found` keeps the first one. If a root
            // of the right name lacks the path, later roots of the same name are still tried.
            if (found || g->transform_->parent() || g->name != rootName || !g->activeInHierarchy_) return;
            Transform* t = g->transform_->Find(rest);
            if (t && t->gameObject()->activeInHierarchy_) found = t->gameObject();
        });
        return found;
    }
    ForEachLoadedObject([&](GameObject* g) {
        if (!found && g->activeInHierarchy_ && g->name == name) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachLoadedObject([&](GameObject* g) {
        if (!found && g->activeInHierarchy_ && g->tag == tag) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLoadedObject([&](GameObject* g) {
        if (g->activeInHierarchy_ && g->tag == tag) out.push_back(g);
    });
    return out;
}

// The transform must go in first: the destructor and CopyTree both rely on it being slot 0. The
// scene takes ownership before the parent is set, so `raw` stays valid after `go` is moved away.
// Plain `new` is used because make_unique cannot reach the private constructor.
GameObject* GameObject::CreateIn(Scene* scene, std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(name);
    auto t = std::make_unique<Transform>();
    raw->transform_ = t.get();
    t->gameObject_ = raw;
    raw->components_.push_back(std::move(t));
    raw->scene_ = scene;
    scene->AddObject(std::move(go));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

// The pointer is dead once this returns, so the caller must not touch the object again.
void GameObject::EraseFromScene() {
    std::unique_ptr<GameObject> self = scene_->TakeObject(this);  // deletes this object on return
}

// Must cover the same tree that CopyTree will walk, because CopyTree looks ids up with at(), which
// throws for a missing one.
void GameObject::ReserveCopyIds(const GameObject* src, detail::IdTranslation& ids) {
    for (const auto& c : src->components_) ids[c->id()] = detail::ReserveId();  // the transform too
    ids[src->id()] = detail::ReserveId();
    for (Transform* ch : src->transform_->children()) ReserveCopyIds(ch->gameObject(), ids);
}

GameObject* GameObject::CopyTree(const GameObject* src, Transform* parent, const detail::IdTranslation& ids) {
    GameObject* dst =
        CreateIn(parent ? parent->gameObject()->scene() : Engine::Current().targetScene(), src->name, parent);
    dst->AdoptId(ids.at(src->id()));
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->activeSelf_ = src->activeSelf_;
    Transform* st = src->transform_;
    Transform* dt = dst->transform_;
    dt->AdoptId(ids.at(st->id()));
    dt->localPosition = st->localPosition;
    dt->localRotation = st->localRotation;
    dt->localScale = st->localScale;
    // Starts at 1 because CreateIn has already made the transform, whose values were copied above.
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* c = src->components_[i].get();
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) {
            Debug::LogError(std::string("Instantiate: component ") + c->TypeName() + " on '" + src->name +
                            "' cannot be copied");
            continue;
        }
        copy->AdoptId(ids.at(c->id()));
        copy->gameObject_ = dst;
        // Added directly and not through Attach, so no copy can be awakened while its siblings are
        // still missing.
        dst->components_.push_back(std::move(copy));
    }
    for (Transform* ch : st->children()) CopyTree(ch->gameObject(), dt, ids);
    return dst;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    // Every copy's id is known before anything is copied, so a handle copied along (a field, a
    // list, a listener's capture) is pointed at the copy as it is made.
    detail::IdTranslation ids;
    GameObject::ReserveCopyIds(original, ids);
    // The copy is built inactive so that nothing wakes before it is complete.
    GameObject* holder = GameObject::Create("__instantiate", parent);
    // Set directly, without SetActive: the holder is new and has neither children nor behaviours
    // to inform.
    holder->activeSelf_ = false;
    holder->activeInHierarchy_ = false;
    GameObject* copy;
    {
        detail::TranslationScope scope(ids);
        copy = GameObject::CopyTree(original, holder->transform_, ids);
    }
    for (const auto& [from, to] : ids) detail::ReleaseReservedId(to);  // components that could not be copied
    copy->name = original->name + "(Clone)";
    // The copy has to leave the holder before the holder is deleted below, and it is complete by
    // now, so it may wake.
    copy->transform_->SetParent(parent, false);
    holder->transform_->SetParent(nullptr, false);
    holder->EraseFromScene();
    return copy;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* copy = Instantiate(original, parent);
    // The world pose is applied after the copy has been placed under its parent, so the parent's
    // own pose does not shift it.
    if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    return copy;
}

}  // namespace engine
