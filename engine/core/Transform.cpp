/*
 * Stores each pose relative to the parent and works out world values by walking the parent chain
 * on every call, so nothing cached can go stale. World setters convert through the parent into
 * local values. The links run both ways, and SetParent keeps parent_ and children_ in step; the
 * order of children_ is the sibling order.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the top value means last: with four children, three remain and
    // any index above 3 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to bring this large index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one name per path part, taking the first match in sibling order. An empty path gives
// this transform itself, and a part without a match gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Each level scales, then rotates, then moves. With scale 2, no rotation and position (1, 0, 0),
// the point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localRotation * Vector3::Scale(p, t->localScale) + t->localPosition;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The outermost parent is undone first, the reverse of TransformPoint's order.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 p = Quaternion::Inverse(localRotation) * (local - localPosition);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity.
    auto inv = [](float s) { return s == 0.f ? 0.f : 1.f / s; };
    return {p.x * inv(localScale.x), p.y * inv(localScale.y), p.z * inv(localScale.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 p) { localPosition = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quaternion q) {
    localRotation = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale);
    return s;
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // A target at this very position gives no direction, so the rotation stays as it was.
    if (d.sqrMagnitude() > 0.f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // IsChildOf counts the transform itself and all its ancestors, so this refuses parents that
    // would close a loop and make the upward walks endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    ++hierarchyVersion_;
    // The world pose must be read while the old parent is still linked.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        // Detaching to null skips this, so the object stays in its present scene.
        if (parent->gameObject()->scene() != gameObject()->scene())
            gameObject()->MoveToScene(parent->gameObject()->scene());
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 gives local scale 3; under a zero scale the
        // world value is kept.
        auto div = [](float a, float b) { return b == 0.f ? a : a / b; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Active state depends on the ancestors, so it is worked out again; without a parent nothing
    // above can switch the object off.
    gameObject()->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
}

}  // namespace engine
