#pragma once
// What overlaps and touches what from one physics step to the next, as plain data. The physics
// world tells it the collider pairs it sees in a step; the diff says which overlaps began, stayed
// and ended and which touches began. It knows neither Bullet nor behaviours, so it is tested alone.
//
// Its buffers are kept from step to step: a steady step allocates nothing.
#include <compare>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine::detail {

/// Two colliders, the smaller id first.
struct ColliderPair {
    ObjectId a, b;
    static ColliderPair Of(ObjectId x, ObjectId y) { return x < y ? ColliderPair{x, y} : ColliderPair{y, x}; }
    bool Has(ObjectId c) const { return a == c || b == c; }
    ObjectId Other(ObjectId c) const { return a == c ? b : a; }
    bool operator==(const ColliderPair&) const = default;
    auto operator<=>(const ColliderPair&) const = default;
};

class ContactDiff {
public:
    /// A trigger overlap seen in this step (repeats are fine); its first sighting places it in the
    /// order of enters and stays.
    void SeeOverlap(ColliderPair p);
    /// A contact point between two solids seen in this step; `point` is the caller's index for it.
    void SeeTouch(ColliderPair p, uint32_t point);

    struct Touch {
        ColliderPair pair;
        std::span<const uint32_t> points;  ///< in the order they were seen
    };
    struct Changes {
        std::span<const ColliderPair> entered;  ///< new overlaps, in the order of first sighting
        std::span<const ColliderPair> staying;  ///< every overlap of this step, entered ones too, same order
        std::span<const ColliderPair> exited;   ///< overlaps that ended, in the order they had entered
        std::span<const Touch> began;           ///< solids that started touching, in the order of first sighting
    };
    /// Ends the step. A touching pair that was not seen has ended, unless `unchecked(pair)` says
    /// that this step did not look at it (both sides asleep): then it still touches. The spans
    /// hold until the next EndStep.
    template <class Unchecked>
    Changes EndStep(Unchecked&& unchecked) {
        using F = std::remove_reference_t<Unchecked>;
        void* f = const_cast<void*>(static_cast<const void*>(&unchecked));
        return EndStep(Predicate{f, [](void* g, ColliderPair p) -> bool { return (*static_cast<F*>(g))(p); }});
    }

    /// Overlapping after the last step and not forgotten since.
    bool Overlapping(ColliderPair p) const;
    /// Touching after the last step and not forgotten since.
    bool Touching(ColliderPair p) const;
    /// A collider leaves: its overlaps end now, with no exit in a later step, and its touches are
    /// dropped. Returns the other sides of its overlaps in the order they entered (valid until the
    /// next call).
    std::span<const ObjectId> Forget(ObjectId collider);

    size_t overlapCount() const { return overlaps_.size(); }
    size_t touchCount() const { return touching_.size(); }

private:
    struct Predicate {
        void* f;
        bool (*call)(void*, ColliderPair);
        bool operator()(ColliderPair p) const { return call(f, p); }
    };
    Changes EndStep(Predicate unchecked);
    void EndOverlaps();
    void EndTouches(Predicate unchecked);
    bool Gone(ColliderPair p) const;

    struct Overlap {
        ColliderPair pair;
        uint64_t entry;  // order of entry, for the order of exits
    };
    struct Sighting {
        ColliderPair pair;
        uint32_t order;
        uint32_t point;
        auto operator<=>(const Sighting&) const = default;
    };
    std::vector<Overlap> overlaps_;            // by pair
    std::vector<ColliderPair> touching_;       // by pair
    mutable std::vector<ObjectId> forgotten_;  // colliders whose touches are dropped at the next step
    mutable bool forgottenSorted_ = true;
    uint64_t entries_ = 0;

    // The step being gathered, and what EndStep hands back.
    std::vector<Sighting> overlapSeen_, touchSeen_;
    struct Group {
        ColliderPair pair;
        uint32_t order, begin, end;  // first sighting; its sightings in touchSeen_
    };
    std::vector<Overlap> nextOverlaps_, ended_;
    std::vector<Group> groups_;
    std::vector<ColliderPair> nextTouching_;
    std::vector<Sighting> order_;
    std::vector<ColliderPair> entered_, staying_, exited_;
    std::vector<Touch> began_;
    std::vector<uint32_t> beganPoints_;
    std::vector<std::pair<uint64_t, ObjectId>> forgetScratch_;
    std::vector<ObjectId> forgetOut_;
};

}  // namespace engine::detail
