#pragma once
// The relay's server-list page: the list file the garage downloads, naming this one relay, served
// over HTTP on a thread of its own (it reads only values fixed at start), or written to a file
// for any web server to serve.
//
// The page is one small static text, so it is served by one poll() loop of our own rather than a
// pool of workers: a client that holds its connection open costs a socket, never a worker. Each
// connection gets one deadline for its whole request and answer, however slowly its bytes come,
// and one address may hold only a few connections at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace engine::relay {

/// The list text: {"ServerInfo":{"Name","IpAddress","Port","SecondPort"},"Text"} with one server.
std::string ServerListJson(const std::string& name, const std::string& address, uint16_t port, uint16_t secondPort);

/// Writes the list text to `path` (a temporary file beside it, then a rename), so that a web server
/// serving the file never reads half of it. False on any failure.
bool WriteServerListFile(const std::string& path, const std::string& body);

struct ServerListPageLimits {
    double requestSeconds = 5;  ///< from a connection's accept to its answer sent; then it is closed
    size_t connectionsPerAddress = 8;
    size_t connections = 512;  ///< open at once; a new one then closes the oldest
};

class ServerListPage {
public:
    ServerListPage() = default;
    ~ServerListPage();
    ServerListPage(const ServerListPage&) = delete;
    ServerListPage& operator=(const ServerListPage&) = delete;

    /// Serves `body` at "/" and "/QuellmarkServerList.txt" on bindAddress:port (0 picks a free
    /// port); false when it cannot bind.
    bool Start(const std::string& bindAddress, uint16_t port, std::string body, ServerListPageLimits limits = {});
    uint16_t port() const { return port_; }
    void Stop();

private:
    void Serve();
    int listener_ = -1;
    int wake_[2] = {-1, -1};  // a byte on the pipe ends the loop
    std::thread thread_;
    std::string body_;
    ServerListPageLimits limits_;
    uint16_t port_ = 0;
};

}  // namespace engine::relay
