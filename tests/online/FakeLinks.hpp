#pragma once
// Online links that answer from tables, installed for the life of a test: a URL or a host that
// is not in its table fails, as an unknown host would. Every URL asked for is kept.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/OnlineServices.hpp"

class FakeLinks : public online::OnlineLinks {
public:
    std::map<std::string, std::string> answers;            ///< url -> text
    std::map<std::string, std::vector<std::string>> hosts; ///< name -> addresses
    int pingMilliseconds = 42;                             ///< below 0: pings fail
    std::vector<std::string> requested;
    std::vector<std::string> pinged;

    std::shared_ptr<online::TextDownload> Get(const std::string& url) override {
        return std::make_shared<online::TextDownload>(GetBlocking(url));
    }
    online::TextDownload GetBlocking(const std::string& url) override {
        requested.push_back(url);
        auto it = answers.find(url);
        return it == answers.end() ? online::TextDownload{true, true, {}} : online::TextDownload{true, false, it->second};
    }
    std::vector<std::string> Resolve(const std::string& host) override {
        auto it = hosts.find(host);
        return it == hosts.end() ? std::vector<std::string>{} : it->second;
    }
    std::shared_ptr<online::RelayPing> Ping(const std::string& ip, uint16_t port) override {
        pinged.push_back(ip + ":" + std::to_string(port));
        return std::make_shared<online::RelayPing>(online::RelayPing{true, pingMilliseconds});
    }
};

/// Installs fake links and settings for one test, then puts the platform's back.
class UseFakeLinks {
public:
    UseFakeLinks() : links(std::make_shared<FakeLinks>()), saved_(online::OnlineSettings::Current()) {
        online::OnlineLinks::Use(links);
    }
    ~UseFakeLinks() {
        online::OnlineLinks::Use(nullptr);
        online::OnlineSettings::Current() = saved_;
    }
    UseFakeLinks(const UseFakeLinks&) = delete;
    UseFakeLinks& operator=(const UseFakeLinks&) = delete;
    std::shared_ptr<FakeLinks> links;

private:
    online::OnlineSettings saved_;
};
