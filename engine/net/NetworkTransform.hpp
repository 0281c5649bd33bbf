#pragma once
// Carries an object's pose from the peer that owns it to every other peer. The owner sends its
// position, rotation and the local rotations of `children` a few times a second on the unreliable
// channel; the server checks each snapshot (finite, within `maxCoordinate`, the right number of
// children, not faster than the owner may send) and hands it on; every other peer takes it.
// An object that nobody owns (the server's) is sent by the server the same way.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/RateLimit.hpp"

namespace engine {
class Transform;
}

namespace engine::net {

/// One pose of an object and of the children it carries.
struct PoseSnapshot {
    Vector3 position;
    Quaternion rotation;
    std::vector<Quaternion> children;  ///< local rotations, in the order of NetworkTransform::children
};
/// Most children a snapshot may carry.
inline constexpr size_t kMaxPoseChildren = 16;
/// Metres from the origin a pose may lie, unless an object says otherwise.
inline constexpr float kMaxPoseCoordinate = 100000.f;
/// A pose an object can be put in: finite, within `maxCoordinate` of the origin on every axis,
/// and a rotation of (nearly) unit length.
bool PlausiblePose(Vector3 position, Quaternion rotation, float maxCoordinate = kMaxPoseCoordinate);
void NetWrite(NetWriter& w, const PoseSnapshot& s);
void NetRead(NetReader& r, PoseSnapshot& s);

class NetworkTransform : public NetworkBehaviour {
public:
    ENGINE_COMPONENT(NetworkTransform)
    NetworkTransform() = default;
    NetworkTransform(const NetworkTransform& o)
        : NetworkBehaviour(o),
          sendInterval(o.sendInterval),
          keepAlive(o.keepAlive),
          children(o.children),
          maxCoordinate(o.maxCoordinate) {}

    float sendInterval = 0.05f;                ///< real seconds between two snapshots of a moving object
    float keepAlive = 1.f;                     ///< real seconds after which a still object is sent again
    std::vector<Ref<Transform>> children;      ///< their local rotations travel too (at most kMaxPoseChildren)
    float maxCoordinate = kMaxPoseCoordinate;  ///< metres from the origin a position may lie

    const NetClass& NetDescription() const override;
    void Update() override;

    /// Owner to server: the owner's pose.
    void CmdSync(PoseSnapshot s);
    /// Server to every client: the pose to follow (its owner ignores it).
    void RpcSync(PoseSnapshot s);

    /// The pose of the object now.
    PoseSnapshot Capture() const;
    /// True when the snapshot is one this object can take: finite, near enough, unit rotations,
    /// as many children as it carries.
    bool Plausible(const PoseSnapshot& s) const;

private:
    void Apply(const PoseSnapshot& s);
    bool Sends() const;
    float sinceSend_ = 0.f;
    bool sentOnce_ = false;
    PoseSnapshot last_;
    RateLimit accepted_{0.f, 0.f};  // set from sendInterval on first use
    bool warned_ = false;
};

}  // namespace engine::net
