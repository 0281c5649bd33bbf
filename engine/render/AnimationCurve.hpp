#pragma once
// A curve of keys over time, evaluated with cubic Hermite segments between the keys and held flat
// before the first and after the last, as the scene editor's curves are.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   ///< slope arriving at the key
    float outTangent = 0.f;  ///< slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    /// Straight segments through the points (each tangent is its segment's slope).
    static AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points);
    /// One value at every time.
    static AnimationCurve Constant(float value) { return AnimationCurve({{0.f, value, 0.f, 0.f}}); }

    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Time of the last key (0 without keys).
    float length() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
