// Ray queries of the physics world: exact segment-box tests over the broadphase's candidates.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/WorldState.hpp"

namespace engine {

namespace {

// Collects the object behind each proxy that the broadphase reports, with no test of its own;
// CastSegment does the exact test afterwards.
struct Candidates : btBroadphaseRayCallback {
    explicit Candidates(std::vector<const btCollisionObject*>& o) : objects(o) {}
    std::vector<const btCollisionObject*>& objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Slab test of a segment against a box of half extents `half` with pose `tr`; the entry fraction
// and the entered face's normal (world).
bool SegmentBox(const btVector3& from, const btVector3& to, const btTransform& tr, const btVector3& half,
                btScalar& fraction, btVector3& normal) {
    // In the box's own frame its faces are axis-aligned around the origin. The pose has no scale,
    // so a fraction found here holds for the world segment too.
    btTransform inv = tr.inverse();
    btVector3 o = inv(from), d = inv(to) - o;
    btScalar tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // The segment runs parallel to these two faces: it is outside them for its whole length or
        // they set no limit. Dividing by such a small d would give huge or undefined fractions.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        // With half 1, o = -3 and d = 10 the faces are crossed at 0.2 and 0.4, entering by the
        // negative one. With o = 3 and d = -10 they come out as 0.4 and 0.2, so they are swapped
        // and the normal's sign becomes +1.
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        btScalar s1 = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s1 = 1;
        }
        // The last slab entered decides the face. The comparison is strict, so on an exact edge
        // the earlier axis keeps it.
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s1;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0 || tEnter > 1) return false;  // inside, or beyond the segment
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = tEnter;
    normal = tr.getBasis() * n;
    return true;
}

}  // namespace

bool PhysicsWorld::CastSegment(const btVector3& from, const btVector3& to, const RayFilter& accept, RayHit& hit) const {
    btVector3 dir = to - from;
    btScalar len = dir.length();
    if (len <= 0) return false;
    dir /= len;
    // The candidates' list is kept between calls; `accept` may not cast rays itself.
    impl_->rayCandidates.clear();
    Candidates cb(impl_->rayCandidates);
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse instead of a division by zero.
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // The direction has unit length, so this limit is the segment's length and the broadphase
    // looks no further than its end.
    cb.m_lambda_max = len;
    impl_->world.getBroadphase()->rayTest(from, to, cb);
    bool found = false;
    // Hits have fractions from 0 to 1, so 2 lets the first one in. On a tie the earlier candidate
    // stays.
    btScalar best = 2;
    auto consider = [&](const btCollisionObject* o, Collider* c, const btTransform& tr, const btBoxShape* box) {
        if (!c || !accept(o, c)) return;
        btScalar f;
        btVector3 n;
        if (!SegmentBox(from, to, tr, box->getHalfExtentsWithMargin(), f, n) || f >= best) return;
        best = f;
        found = true;
        hit.collider = c;
        hit.object = o;
        hit.fraction = static_cast<float>(f);
        btVector3 p = from + (to - from) * f;
        for (int i = 0; i < 3; ++i) {
            hit.point[i] = static_cast<float>(p[i]);
            hit.normal[i] = static_cast<float>(n[i]);
        }
    };
    for (const btCollisionObject* o : cb.objects) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape) continue;
        // A single box is a collider's own object; a compound belongs to a body, and its child
        // index leads to the collider of that part.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            consider(o, impl_->ColliderOf(o, -1), o->getWorldTransform(), static_cast<const btBoxShape*>(shape));
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
                consider(o, impl_->ColliderOf(o, i), o->getWorldTransform() * compound->getChildTransform(i),
                         static_cast<const btBoxShape*>(child));
            }
        }
    }
    return found;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers) {
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.f || !(maxDistance > 0.f)) return false;
    // The segment needs a finite end, so an unlimited ray is cut at 100000 units.
    float len = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    // Transforms may have changed since the last step. They go to Bullet first, then the boxes
    // that the broadphase searches are brought up to date.
    SyncTransforms();
    impl_->world.updateAabbs();
    RayHit h;
    auto accept = [&](const btCollisionObject*, Collider* c) {
        if (c->isTrigger && !hitTriggers) return false;
        int layer = c->gameObject()->layer;
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
    };
    if (!CastSegment(bt::ToBt(origin), bt::ToBt(origin + d * len), accept, h)) return false;
    hit.collider = h.collider;
    hit.point = bt::FromBt(btVector3(h.point[0], h.point[1], h.point[2]));
    hit.normal = bt::FromBt(btVector3(h.normal[0], h.normal[1], h.normal[2]));
    // The fraction is of the whole segment: 0.25 of a length of 40 is a distance of 10.
    hit.distance = h.fraction * len;
    return true;
}

}  // namespace engine
