#pragma once
// The relay's server-list page: the list file the garage downloads, naming this one relay, served
// over HTTP on a thread of its own (it reads only values fixed at start).
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace engine::relay {

/// The list text: {"ServerInfo":{"Name","IpAddress","Port","SecondPort"},"Text"} with one server.
std::string ServerListJson(const std::string& name, const std::string& address, uint16_t port, uint16_t secondPort);

class ServerListPage {
public:
    ServerListPage();
    ~ServerListPage();
    /// Serves `body` at "/" and "/QuellmarkServerList.txt" on bindAddress:port (0 picks a free
    /// port); false when it cannot bind.
    bool Start(const std::string& bindAddress, uint16_t port, std::string body);
    uint16_t port() const { return port_; }
    void Stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    uint16_t port_ = 0;
};

}  // namespace engine::relay
