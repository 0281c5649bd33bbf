#pragma once
// What a component tells a person at the terminal about itself: the script runner's `show` prints
// the line of every active component that has one ("barrier open", "siren on", "clock 16:27"),
// since a headless game has no picture that would show it.
#include <string>

namespace engine {

class Inspectable {
public:
    virtual ~Inspectable() = default;
    /// A short line in the game's words; empty for nothing to say.
    virtual std::string InspectState() const = 0;
};

}  // namespace engine
