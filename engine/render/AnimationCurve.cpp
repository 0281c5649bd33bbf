/*
 * Keeps a curve's keys sorted by time and blends the two keys around a requested time. AddKey
 * inserts in place, Linear sorts its points first and appends, and Evaluate's binary search
 * depends on that order.
 */
#include "engine/render/AnimationCurve.hpp"

#include <algorithm>
#include <utility>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    std::sort(p.begin(), p.end());
    AnimationCurve c;
    for (size_t i = 0; i < p.size(); ++i) {
        Keyframe k{p[i].first, p[i].second, 0.f, 0.f};
        auto slope = [&](size_t a, size_t b) {
            float dt = p[b].first - p[a].first;
            return dt > 0.f ? (p[b].second - p[a].second) / dt : 0.f;
        };
        if (i > 0) k.inTangent = slope(i - 1, i);
        if (i + 1 < p.size()) k.outTangent = slope(i, i + 1);
        c.keys_.push_back(k);
    }
    return c;
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key at an existing time goes after the earlier one, so an interior pair makes a step.
    auto at =
        std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly between the end keys, so next is neither begin() nor
    // end().
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // Linear points (0, 0) and (2, 10) have slope 5; at time 0.5, s is 0.25 and the terms sum to
    // 2.5.
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite basis with the tangents scaled to the segment's length.
    return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * span * a.outTangent +
           (-2.f * s3 + 3.f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
