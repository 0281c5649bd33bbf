#pragma once
// Name resolution, as the relay rows need it before they ping their server.
#include <string>
#include <vector>

namespace engine {

class Dns {
public:
    /// The IPv4 addresses of `host` (a name or a dotted address), in the resolver's order, without
    /// repeats; empty when it does not resolve. Blocks the calling frame while the resolver works.
    static std::vector<std::string> GetHostAddresses(const std::string& host);
};

}  // namespace engine
