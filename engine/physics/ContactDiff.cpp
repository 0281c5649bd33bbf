/*
 * Turns the raw pair sightings of one step into enter, stay, exit and touch-began lists by merging
 * them with the pairs kept from the step before. Sightings pile up through SeeOverlap and SeeTouch
 * until EndStep consumes and clears them. The kept lists stay sorted by pair, which the merges and
 * the binary searches rely on, while results are put back into sighting or entry order. Forget
 * drops a collider's overlaps at once but its touches only at the next EndStep.
 */
#include "engine/physics/ContactDiff.hpp"

#include <algorithm>

namespace engine::detail {

void ContactDiff::SeeOverlap(ColliderPair p) {
    overlapSeen_.push_back({p, static_cast<uint32_t>(overlapSeen_.size()), 0});
}

void ContactDiff::SeeTouch(ColliderPair p, uint32_t point) {
    touchSeen_.push_back({p, static_cast<uint32_t>(touchSeen_.size()), point});
}

ContactDiff::Changes ContactDiff::EndStep(Predicate unchecked) {
    EndOverlaps();
    EndTouches(unchecked);
    return {entered_, staying_, exited_, began_};
}

void ContactDiff::EndOverlaps() {
    auto& seen = overlapSeen_;
    // Sorting brings repeats of a pair together for unique and gives the merge below the order it
    // walks in.
    std::sort(seen.begin(), seen.end());
    seen.erase(
        std::unique(seen.begin(), seen.end(), [](const Sighting& x, const Sighting& y) { return x.pair == y.pair; }),
        seen.end());
    nextOverlaps_.clear();
    ended_.clear();
    size_t i = 0;
    // Both lists ascend, so one pass suffices: with A and C kept and B and C seen, A has ended, B
    // is added with entry 0 and C keeps its number.
    for (const Sighting& s : seen) {
        while (i < overlaps_.size() && overlaps_[i].pair < s.pair) ended_.push_back(overlaps_[i++]);
        if (i < overlaps_.size() && overlaps_[i].pair == s.pair) nextOverlaps_.push_back(overlaps_[i++]);
        else nextOverlaps_.push_back({s.pair, 0});  // numbered below, in the order of sighting
    }
    while (i < overlaps_.size()) ended_.push_back(overlaps_[i++]);

    order_.assign(seen.begin(), seen.end());
    std::sort(order_.begin(), order_.end(), [](const Sighting& x, const Sighting& y) { return x.order < y.order; });
    entered_.clear();
    staying_.clear();
    for (const Sighting& s : order_) {
        staying_.push_back(s.pair);
        auto it = std::lower_bound(nextOverlaps_.begin(), nextOverlaps_.end(), s.pair,
                                   [](const Overlap& o, ColliderPair p) { return o.pair < p; });
        // The search cannot miss, since the merge put every seen pair into nextOverlaps_. Entry 0
        // marks a new pair, and numbering in sighting order is what later sorts the exits by age.
        if (it->entry == 0) {
            it->entry = ++entries_;
            entered_.push_back(s.pair);
        }
    }
    std::sort(ended_.begin(), ended_.end(), [](const Overlap& x, const Overlap& y) { return x.entry < y.entry; });
    exited_.clear();
    for (const Overlap& o : ended_) exited_.push_back(o.pair);
    overlaps_.swap(nextOverlaps_);
    seen.clear();
}

void ContactDiff::EndTouches(Predicate unchecked) {
    auto& seen = touchSeen_;
    std::sort(seen.begin(), seen.end());
    nextTouching_.clear();
    groups_.clear();
    size_t i = 0;
    // A pair that touched before but was not seen now survives only if neither collider was
    // forgotten and the caller's predicate says it went unchecked this step.
    auto carry = [&](ColliderPair old) {
        if (!Gone(old) && unchecked(old)) nextTouching_.push_back(old);
    };
    for (size_t g = 0; g < seen.size();) {
        const ColliderPair p = seen[g].pair;
        size_t end = g + 1;
        while (end < seen.size() && seen[end].pair == p) ++end;
        while (i < touching_.size() && touching_[i] < p) carry(touching_[i++]);
        bool known = false;
        if (i < touching_.size() && touching_[i] == p) {
            // A pair with a forgotten collider that is seen again counts as new, so its touch
            // begins afresh.
            known = !Gone(p);
            ++i;
        }
        nextTouching_.push_back(p);
        if (!known) groups_.push_back({p, seen[g].order, static_cast<uint32_t>(g), static_cast<uint32_t>(end)});
        g = end;
    }
    while (i < touching_.size()) carry(touching_[i++]);

    std::sort(groups_.begin(), groups_.end(), [](const Group& x, const Group& y) { return x.order < y.order; });
    beganPoints_.clear();
    // All points are copied before any span is made, because growth of beganPoints_ could move its
    // storage and leave earlier spans dangling. The spans stay usable only until the next EndStep
    // refills it.
    for (const Group& gr : groups_)
        for (uint32_t k = gr.begin; k < gr.end; ++k) beganPoints_.push_back(seen[k].point);
    began_.clear();
    size_t at = 0;
    for (const Group& gr : groups_) {
        size_t n = gr.end - gr.begin;
        began_.push_back({gr.pair, std::span<const uint32_t>(beganPoints_.data() + at, n)});
        at += n;
    }
    touching_.swap(nextTouching_);
    forgotten_.clear();
    forgottenSorted_ = true;
    seen.clear();
}

bool ContactDiff::Gone(ColliderPair p) const {
    if (forgotten_.empty()) return false;
    // Sorting waits for the first query after a Forget, so a run of Forget calls costs one sort.
    if (!forgottenSorted_) {
        std::sort(forgotten_.begin(), forgotten_.end());
        forgotten_.erase(std::unique(forgotten_.begin(), forgotten_.end()), forgotten_.end());
        forgottenSorted_ = true;
    }
    return std::binary_search(forgotten_.begin(), forgotten_.end(), p.a) ||
           std::binary_search(forgotten_.begin(), forgotten_.end(), p.b);
}

bool ContactDiff::Overlapping(ColliderPair p) const {
    auto it = std::lower_bound(overlaps_.begin(), overlaps_.end(), p,
                               [](const Overlap& o, ColliderPair q) { return o.pair < q; });
    return it != overlaps_.end() && it->pair == p;
}

bool ContactDiff::Touching(ColliderPair p) const {
    // Pairs of forgotten colliders may linger in touching_ until the next EndStep, hence the extra
    // test.
    return std::binary_search(touching_.begin(), touching_.end(), p) && !Gone(p);
}

std::span<const ObjectId> ContactDiff::Forget(ObjectId collider) {
    forgetScratch_.clear();
    std::erase_if(overlaps_, [&](const Overlap& o) {
        if (!o.pair.Has(collider)) return false;
        forgetScratch_.push_back({o.entry, o.pair.Other(collider)});
        return true;
    });
    // The partners come back oldest overlap first. The returned span views a member buffer that
    // the next Forget overwrites.
    std::sort(forgetScratch_.begin(), forgetScratch_.end());
    forgetOut_.clear();
    for (const auto& e : forgetScratch_) forgetOut_.push_back(e.second);
    // Touches go lazily: a level that is torn down forgets every collider, and a scan of all
    // touching pairs for each would be quadratic.
    forgotten_.push_back(collider);
    forgottenSorted_ = false;
    return forgetOut_;
}

}  // namespace engine::detail
