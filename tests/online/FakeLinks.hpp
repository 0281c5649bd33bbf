#pragma once
// Name look-ups and relay pings from tables, with a fake HTTP client beside them, installed for
// the life of a test together with the online settings: a host or a URL not in its table fails,
// as an unknown host would.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/OnlineServices.hpp"
#include "tests/support/FakeHttpClient.hpp"

class FakeLinks : public online::OnlineLinks {
public:
    std::map<std::string, std::vector<std::string>> hosts;  ///< name -> addresses
    int pingMilliseconds = 42;                              ///< below 0: pings fail
    std::vector<std::string> pinged;                        ///< "ip:port" per ping

    std::vector<std::string> Resolve(const std::string& host) override {
        auto it = hosts.find(host);
        return it == hosts.end() ? std::vector<std::string>{} : it->second;
    }
    std::shared_ptr<online::RelayPing> Ping(const std::string& ip, uint16_t port) override {
        pinged.push_back(ip + ":" + std::to_string(port));
        return std::make_shared<Answered>(pingMilliseconds);
    }

private:
    struct Answered : online::RelayPing {
        explicit Answered(int ms) : ms_(ms) {}
        bool done() const override { return true; }
        int milliseconds() const override { return ms_; }
        int ms_;
    };
};

class UseFakeLinks {
public:
    UseFakeLinks()
        : links(std::make_shared<FakeLinks>()),
          http(std::make_shared<FakeHttpClient>()),
          useHttp_(http),
          saved_(online::OnlineSettings::Current()) {
        online::OnlineLinks::Use(links);
    }
    ~UseFakeLinks() {
        online::OnlineLinks::Use(nullptr);
        online::OnlineSettings::Current() = saved_;
    }
    UseFakeLinks(const UseFakeLinks&) = delete;
    UseFakeLinks& operator=(const UseFakeLinks&) = delete;
    /// Answers `url` with `text`.
    void Answer(const std::string& url, const std::string& text) { http->answers[url] = FakeHttpClient::Ok(text); }

    std::shared_ptr<FakeLinks> links;
    std::shared_ptr<FakeHttpClient> http;

private:
    UseHttpClient useHttp_;
    online::OnlineSettings saved_;
};
