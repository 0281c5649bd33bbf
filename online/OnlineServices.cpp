/*
 * Binds the online interfaces to the engine's DNS and ping, and holds the settings and links that
 * the whole program shares.
 */
#include "online/OnlineServices.hpp"

#include "engine/services/Dns.hpp"
#include "engine/services/Ping.hpp"

namespace online {

namespace {

class PlatformPing : public RelayPing {
public:
    explicit PlatformPing(std::shared_ptr<engine::Ping> ping) : ping_(std::move(ping)) {}
    // A null ping counts as done, with -1 as its time, so a caller that waits for the end is not
    // kept waiting.
    bool done() const override { return !ping_ || ping_->isDone(); }
    int milliseconds() const override { return ping_ ? ping_->time() : -1; }

private:
    std::shared_ptr<engine::Ping> ping_;
};

class PlatformLinks : public OnlineLinks {
public:
    std::vector<std::string> Resolve(const std::string& host) override { return engine::Dns::GetHostAddresses(host); }
    std::shared_ptr<RelayPing> Ping(const std::string& ip, uint16_t port) override {
        return std::make_shared<PlatformPing>(engine::Ping::Start(ip, port));
    }
};

std::shared_ptr<OnlineLinks>& Installed() {
    static std::shared_ptr<OnlineLinks> links;
    return links;
}

}  // namespace

OnlineSettings& OnlineSettings::Current() {
    static OnlineSettings settings;
    return settings;
}

// The reference may point into the installed object, which a later Use can destroy, so fetch it
// anew instead of keeping it.
OnlineLinks& OnlineLinks::Current() {
    static PlatformLinks platform;
    return Installed() ? *Installed() : platform;
}

void OnlineLinks::Use(std::shared_ptr<OnlineLinks> links) { Installed() = std::move(links); }

}  // namespace online
