/*
 * Samples an object's pose in Update on the sending peer and passes it through CmdSync to the
 * server, which checks it, applies it and hands it on through RpcSync. When the server itself
 * sends an object without authority over it, the pose starts at RpcSync. Both receiving ends run
 * Plausible before Apply, which relies on that check. The send state (sinceSend_, sentOnce_,
 * last_) serves the sender; accepted_ and warned_ serve the server's check.
 */
#include "engine/net/NetworkTransform.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine::net {

void NetWrite(NetWriter& w, const PoseSnapshot& s) {
    w.WriteVector3(s.position);
    w.WriteQuaternion(s.rotation);
    // Capped at the limit NetRead enforces, so a longer list is cut instead of making the reader
    // fail.
    const size_t n = std::min(s.children.size(), kMaxPoseChildren);
    w.WriteByte(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) w.WriteQuaternion(s.children[i]);
}

void NetRead(NetReader& r, PoseSnapshot& s) {
    s.position = r.ReadVector3();
    s.rotation = r.ReadQuaternion();
    const uint8_t n = r.ReadByte();
    // Checked before the resize, so a bad count fails with the children left as they were.
    if (n > kMaxPoseChildren) return r.Fail("a pose with " + std::to_string(n) + " children");
    s.children.assign(n, Quaternion::identity());
    for (auto& q : s.children) q = r.ReadQuaternion();
}

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A rotation that is (nearly) of unit length.
bool UnitRotation(const Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(n) && std::fabs(n - 1.f) < 0.02f;
}

Quaternion Normalised(Quaternion q) {
    // Divides without a zero check: Apply only gets rotations that passed UnitRotation, whose
    // squared length is within 0.02 of 1.
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

bool SamePose(const PoseSnapshot& a, const PoseSnapshot& b) {
    // A squared distance of 1e-6 is 1 mm, as positions are in metres.
    if ((a.position - b.position).sqrMagnitude() > 1e-6f) return false;
    auto same = [](const Quaternion& p, const Quaternion& q) {
        // The absolute value makes q and -q equal, since both stand for the same rotation.
        return std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w) > 1.f - 1e-6f;
    };
    if (!same(a.rotation, b.rotation) || a.children.size() != b.children.size()) return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!same(a.children[i], b.children[i])) return false;
    return true;
}

}  // namespace

const NetClass& NetworkTransform::NetDescription() const {
    static const NetClass cls = NetClass::Of<NetworkTransform>("NetworkTransform")
                                    .Command<&NetworkTransform::CmdSync>("CmdSync", Unreliable)
                                    .Rpc<&NetworkTransform::RpcSync>("RpcSync", Unreliable);
    return cls;
}

PoseSnapshot NetworkTransform::Capture() const {
    PoseSnapshot s{transform()->position(), transform()->rotation(), {}};
    // An empty reference still fills its slot, so later children keep their index on the far side.
    for (size_t i = 0; i < children.size() && i < kMaxPoseChildren; ++i)
        s.children.push_back(children[i] ? children[i]->localRotation : Quaternion::identity());
    return s;
}

bool PlausiblePose(Vector3 position, Quaternion rotation, float maxCoordinate) {
    return Finite(position) && std::fabs(position.x) <= maxCoordinate && std::fabs(position.y) <= maxCoordinate &&
           std::fabs(position.z) <= maxCoordinate && UnitRotation(rotation);
}

bool NetworkTransform::Plausible(const PoseSnapshot& s) const {
    if (!PlausiblePose(s.position, s.rotation, maxCoordinate) ||
        s.children.size() != std::min(children.size(), kMaxPoseChildren))
        return false;
    for (const Quaternion& q : s.children)
        if (!UnitRotation(q)) return false;
    return true;
}

void NetworkTransform::Apply(const PoseSnapshot& s) {
    transform()->SetPositionAndRotation(s.position, Normalised(s.rotation));
    for (size_t i = 0; i < s.children.size() && i < children.size(); ++i)
        if (children[i]) children[i]->localRotation = Normalised(s.children[i]);
}

bool NetworkTransform::Sends() const {
    if (netId() == 0) return false;
    return hasAuthority() || (isServer() && !connectionToClient());
}

void NetworkTransform::Update() {
    if (!Sends()) return;
    sinceSend_ += Time::unscaledDeltaTime;
    if (sinceSend_ < sendInterval) return;
    PoseSnapshot now = Capture();
    // Compares with the last pose sent, not the last frame's, so slow drift adds up until it is
    // sent. sinceSend_ keeps running here, so a resting object goes out on the first frame it
    // differs.
    if (sentOnce_ && sinceSend_ < keepAlive && SamePose(now, last_)) return;
    sinceSend_ = 0.f;
    sentOnce_ = true;
    last_ = now;
    if (hasAuthority()) CmdSync(std::move(now));
    else RpcSync(std::move(now));
}

void NetworkTransform::CmdSync(PoseSnapshot s) {
    if (Command<&NetworkTransform::CmdSync>(s)) return;
    // Built on first use, from the sendInterval set by then: 0.05 s gives 2 / 0.05 = 40 poses a
    // second, 10 at once.
    if (accepted_.burst == 0.f) accepted_ = RateLimit(2.f / std::max(sendInterval, 0.001f), 10.f);
    // Plausible comes first, so an implausible pose takes no token.
    if (!Plausible(s) || !accepted_.Take(Time::realtimeSinceStartup)) {
        if (!warned_) Debug::LogWarning("NetworkTransform: dropped an unlikely or too early pose of " + name());
        warned_ = true;
        return;
    }
    if (!hasAuthority()) Apply(s);
    RpcSync(std::move(s));
}

void NetworkTransform::RpcSync(PoseSnapshot s) {
    if (ClientRpc<&NetworkTransform::RpcSync>(s)) return;
    // The owner has its own pose, and the host's server copy took the pose already.
    if (hasAuthority() || isServer() || !Plausible(s)) return;
    Apply(s);
}

}  // namespace engine::net
