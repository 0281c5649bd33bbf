#pragma once
// Keys held on a terminal. A terminal sends a key once when it goes down and again at its repeat
// rate while it stays down, and nothing when it comes up; and it repeats only the key pressed last.
// So a key counts as held from its first byte for at least the terminal's repeat delay (a held key
// does not stutter before its repeats begin), then for a short while after each repeat. A key that
// was repeating when another key went down stays held while that other key is held: the terminal
// stopped repeating it, but the finger is still on it (gas held while steering).
#include <string>
#include <vector>

namespace runner {

/// How long a key's bytes hold it.
struct KeyTiming {
    double firstHold = 0.6;    ///< seconds a fresh press holds: the usual repeat delays (0.5 to 0.6 s)
    double repeatHold = 0.13;  ///< seconds a repeat holds: a few repeat intervals
};

class HeldKeys {
public:
    /// Keys of one axis release each other (gas and brake, left and right); 0 is on no axis.
    using Axis = int;

    explicit HeldKeys(KeyTiming timing = KeyTiming()) : timing_(timing) {}
    /// A byte of `key` came at `now` (seconds). True when it is a fresh press (the key was not held);
    /// `released` gets the keys of the same axis it let go.
    bool Press(const std::string& key, Axis axis, double now, std::vector<std::string>& released);
    /// Takes the keys whose hold ran out by `now` off the held ones and returns them.
    std::vector<std::string> Expire(double now);
    /// Lets every held key go and returns them.
    std::vector<std::string> ReleaseAll();
    bool Held(const std::string& key) const;
    /// The keys held now, in the order they went down.
    std::vector<std::string> Keys() const;

private:
    struct Key {
        std::string name;
        Axis axis;
        double until;         ///< held up to this time (unless carried)
        bool repeated;        ///< a repeat came: the finger stays on it
        std::string carrier;  ///< the key that carries this one, empty when none
    };
    Key* Find(const std::string& name);

    KeyTiming timing_;
    std::vector<Key> held_;
};

}  // namespace runner
