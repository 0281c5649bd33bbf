#include "engine/relay/ServerListPage.hpp"

#include <httplib.h>

#include <chrono>

#include <nlohmann/json.hpp>

namespace engine::relay {

std::string ServerListJson(const std::string& name, const std::string& address, uint16_t port, uint16_t secondPort) {
    // A '|' would start another column of the list; this relay is one server.
    auto column = [](std::string s) {
        for (char& c : s)
            if (c == '|') c = '/';
        return s;
    };
    nlohmann::json j;
    j["ServerInfo"] = {{"Name", column(name)},
                       {"IpAddress", column(address)},
                       {"Port", std::to_string(port)},
                       {"SecondPort", std::to_string(secondPort)}};
    j["Text"] = "";
    return j.dump();
}

ServerListPage::ServerListPage() = default;
ServerListPage::~ServerListPage() { Stop(); }

bool ServerListPage::Start(const std::string& bindAddress, uint16_t port, std::string body) {
    server_ = std::make_unique<httplib::Server>();
    // The root is the game's first address by default, the list's file name its fallback.
    for (const char* path : {"/", "/QuellmarkServerList.txt"})
        server_->Get(path, [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    server_->set_payload_max_length(4096);
    int bound = port == 0 ? server_->bind_to_any_port(bindAddress) : (server_->bind_to_port(bindAddress, port) ? port : -1);
    if (bound <= 0) {
        server_.reset();
        return false;
    }
    port_ = static_cast<uint16_t>(bound);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop that came before the loop runs would be lost, and Stop would wait for ever.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ServerListPage::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

}  // namespace engine::relay
