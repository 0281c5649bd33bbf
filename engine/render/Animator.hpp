#pragma once
// An animator reduced to what the game drives: named bool parameters (and triggers and floats).
#include <map>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {

class Animator final : public Behaviour {
public:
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
    /// A trigger stays set until ResetTrigger (nothing plays here to consume it).
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool GetTrigger(const std::string& name) const {
        auto it = triggers_.find(name);
        return it != triggers_.end() && it->second;
    }
    /// The name of the last state asked for with Play.
    std::string currentState;
    void Play(const std::string& state) { currentState = state; }
    float speed = 1.f;

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> triggers_;
};

}  // namespace engine
