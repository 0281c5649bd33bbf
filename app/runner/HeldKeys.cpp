#include "app/runner/HeldKeys.hpp"

#include <algorithm>

namespace runner {

HeldKeys::Key* HeldKeys::Find(const std::string& name) {
    for (Key& k : held_)
        if (k.name == name) return &k;
    return nullptr;
}

bool HeldKeys::Held(const std::string& key) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Key& k) { return k.name == key; });
}

std::vector<std::string> HeldKeys::Keys() const {
    std::vector<std::string> names;
    for (const Key& k : held_) names.push_back(k.name);
    return names;
}

bool HeldKeys::Press(const std::string& key, Axis axis, double now, std::vector<std::string>& released) {
    if (Key* k = Find(key)) {
        k->until = std::max(k->until, now + timing_.repeatHold);
        k->repeated = true;
        k->carrier.clear();  // the terminal repeats it again: it holds by itself
        return false;
    }
    if (axis != 0)
        std::erase_if(held_, [&](const Key& k) {
            if (k.axis != axis) return false;
            released.push_back(k.name);
            return true;
        });
    // The terminal now repeats this key alone; the keys that were repeating stay down with it.
    for (Key& k : held_)
        if (k.repeated) k.carrier = key;
    held_.push_back({key, axis, now + timing_.firstHold, false, ""});
    return true;
}

std::vector<std::string> HeldKeys::Expire(double now) {
    std::vector<std::string> gone;
    // A carried key goes with its carrier, which may itself be carried.
    for (size_t i = 0; i < held_.size();) {
        const Key& k = held_[i];
        if (k.carrier.empty() ? k.until >= now : Held(k.carrier)) {
            ++i;
            continue;
        }
        gone.push_back(k.name);
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
    }
    return gone;
}

std::vector<std::string> HeldKeys::ReleaseAll() {
    std::vector<std::string> gone = Keys();
    held_.clear();
    return gone;
}

}  // namespace runner
