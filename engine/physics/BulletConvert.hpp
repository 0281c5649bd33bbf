#pragma once
// The one place where our conventions meet Bullet's. We are left-handed with y up, Bullet is
// right-handed: mirroring z maps one onto the other. Points and velocities flip z; rotations and
// angular velocities (axial vectors) flip x and y.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.hpp"

namespace engine::bt {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, -v.z}; }
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(-v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return {-q.x, -q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(-q.x()), static_cast<float>(-q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btVector3 AxialToBt(Vector3 w) { return {-w.x, -w.y, w.z}; }
inline Vector3 AxialFromBt(const btVector3& w) {
    return {static_cast<float>(-w.x()), static_cast<float>(-w.y()), static_cast<float>(w.z())};
}
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q).normalized(), ToBt(p)); }

}  // namespace engine::bt
