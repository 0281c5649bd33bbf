#pragma once
// An animator reduced to what the game drives: named bool, float and trigger parameters, clips
// that a bool parameter starts, and float channels that play a curve into a component's field.
//
// A clip moves one part (its target transform) from one local pose to another over its length;
// a clip whose two positions (or two rotations) are equal leaves that half of the pose alone.
// While no clip plays, the first clip whose bool parameter is true and that is not the state the
// animator already stands in starts; at its end the animator stands in that clip's state and, when
// the clip names an end event, every behaviour of the animator's object whose method table has that
// method is called. A barrier arm that rises on "Open" is one clip; a lift door with "Open" and
// "Close" is two, and its end events reset the bools. Clips and channels advance in Update, so a
// moving part with a kinematic body is pushed into the physics world at the next step.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/AnimationCurve.hpp"

namespace engine {

class Transform;

struct AnimationClip {
    std::string name;       ///< the state the animator stands in once the clip has played
    std::string parameter;  ///< bool parameter that starts it
    Ref<Transform> target;  ///< the part that moves (local pose)
    Vector3 fromPosition, toPosition;
    Vector3 fromEuler, toEuler;  ///< local Euler degrees
    float length = 1.f;          ///< seconds
    std::string endEvent;        ///< method called by name when the clip ends; empty for none
};

/// A curve played into a float of a component, e.g. a lamp's brightness.
struct FloatChannel {
    Ref<Component> target;
    void (*set)(Component* target, float value) = nullptr;  ///< writes the value into the target
    AnimationCurve curve;
    bool loop = true;  ///< starts over after the curve's last key
};

class Animator final : public Behaviour {
public:
    Animator() = default;
    /// A copy takes the clips, channels, parameters and state, and starts its own playback.
    Animator(const Animator& o)
        : Behaviour(o),
          currentState(o.currentState),
          speed(o.speed),
          clips(o.clips),
          floatChannels(o.floatChannels),
          bools_(o.bools_),
          floats_(o.floats_),
          triggers_(o.triggers_) {}
    ENGINE_COMPONENT(Animator)

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    /// The parameter, false when it was never set.
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.f : it->second;
    }
    /// A trigger stays set until ResetTrigger (no clip consumes it).
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool GetTrigger(const std::string& name) const {
        auto it = triggers_.find(name);
        return it != triggers_.end() && it->second;
    }
    /// The state the animator stands in: the last clip that played, or the name given to Play.
    std::string currentState;
    /// Jumps to the end pose of the clip of that name (when there is one) without its end event.
    void Play(const std::string& state);
    float speed = 1.f;

    std::vector<AnimationClip> clips;
    std::vector<FloatChannel> floatChannels;

    /// The clip playing now, or null.
    const AnimationClip* playingClip() const;

    void Update() override;

private:
    void Pose(const AnimationClip& clip, float fraction) const;
    void Finish(const AnimationClip& clip);
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> triggers_;
    int playing_ = -1;  // index into clips
    float clipTime_ = 0.f;
    float channelTime_ = 0.f;
};

}  // namespace engine
