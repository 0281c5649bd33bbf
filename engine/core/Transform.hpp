#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;
    /// Copies the local pose only; Instantiate rebuilds the hierarchy itself.
    Transform(const Transform& o)
        : Component(o), localPosition(o.localPosition), localRotation(o.localRotation), localScale(o.localScale) {}
    ENGINE_COMPONENT(Transform)

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();

    Transform* parent() const { return parent_; }
    /// Moves this transform under `parent` (null: to the scene root). With worldPositionStays the
    /// world pose is kept, else the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// The descendant at a '/'-separated path of child names (inactive ones included), or null.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    /// Counts every change of parent anywhere, so that a module can tell cheaply whether to look again.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Local point to world point (scale, rotation, translation up the parent chain).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    /// Rotates by Euler degrees about the local axes.
    void Rotate(Vector3 euler) { localRotation = localRotation * Quaternion::Euler(euler); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

private:
    friend class GameObject;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
