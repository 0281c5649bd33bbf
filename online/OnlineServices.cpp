#include "online/OnlineServices.hpp"

namespace online {

namespace {

// Until the platform's HTTP client and relay ping are in, every request fails in its next frame.
class PlatformLinks : public OnlineLinks {
public:
    std::shared_ptr<TextDownload> Get(const std::string&) override {
        auto d = std::make_shared<TextDownload>();
        d->done = d->failed = true;
        return d;
    }
    TextDownload GetBlocking(const std::string&) override { return {true, true, {}}; }
    std::vector<std::string> Resolve(const std::string& host) override { return {host}; }
    std::shared_ptr<RelayPing> Ping(const std::string&, uint16_t) override {
        auto p = std::make_shared<RelayPing>();
        p->done = true;
        return p;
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

OnlineLinks& OnlineLinks::Current() {
    static PlatformLinks platform;
    return Installed() ? *Installed() : platform;
}

void OnlineLinks::Use(std::shared_ptr<OnlineLinks> links) { Installed() = std::move(links); }

}  // namespace online
