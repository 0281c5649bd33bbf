#include "engine/relay/ServerListPage.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.hpp"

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

bool WriteServerListFile(const std::string& path, const std::string& body) { return WriteFileAtomically(path, body); }

ServerListPage::~ServerListPage() { Stop(); }

namespace {

// A listening, non-blocking socket on address:port; -1 when none can be bound.
int Listen(const std::string& address, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.empty() ? nullptr : address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 512) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

using Clock = std::chrono::steady_clock;

// A request head longer than this is no request for the list.
constexpr size_t kMaxHead = 4096;
// Connections taken from the listener between two looks at the open ones.
constexpr int kAcceptsARound = 64;

struct Connection {
    int fd = -1;
    std::string address;
    Clock::time_point deadline;
    std::string in;
    std::string out;  // the answer, once the head is in
    size_t sent = 0;
    bool draining = false;  // answered and shut for writing: waits for the client to close
};

std::string Status(const char* status, const char* extra = "") {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\n" + extra + "Connection: close\r\n\r\n";
}

// The answer to a request head: the list at its two paths, a plain status otherwise.
std::string Answer(const std::string& head, const std::string& body) {
    const std::string line = head.substr(0, head.find_first_of("\r\n"));
    const size_t a = line.find(' '), b = line.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos || line.compare(b + 1, 5, "HTTP/") != 0)
        return Status("400 Bad Request");
    const std::string method = line.substr(0, a);
    const std::string target = line.substr(a + 1, b - a - 1);
    if (method != "GET" && method != "HEAD") return Status("405 Method Not Allowed", "Allow: GET, HEAD\r\n");
    const std::string path = target.substr(0, target.find('?'));
    // The root is the game's first address by default, the list's file name its fallback.
    if (path != "/" && path != "/QuellmarkServerList.txt") return Status("404 Not Found");
    std::string out =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n";
    if (method == "GET") out += body;
    return out;
}

std::string AddressOf(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = a.ss_family == AF_INET6
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&a)->sin6_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&a)->sin_addr);
    return inet_ntop(a.ss_family, raw, text, sizeof text) ? text : "?";
}

// Reads what the client sent; true while the connection is still worth keeping.
bool ReadFrom(Connection& c, const std::string& body) {
    char buf[2048];
    for (;;) {
        const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (c.draining) continue;
        c.in.append(buf, static_cast<size_t>(n));
        if (c.in.find("\r\n\r\n") != std::string::npos || c.in.find("\n\n") != std::string::npos) {
            c.out = Answer(c.in, body);
            return true;
        }
        if (c.in.size() > kMaxHead) {
            c.out = Status("431 Request Header Fields Too Large");
            return true;
        }
    }
}

// Sends what is left of the answer; once it is all out the connection waits for the client to
// close (closing with its bytes unread would reset the connection and lose the answer).
bool WriteTo(Connection& c) {
    while (c.sent < c.out.size()) {
        const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += static_cast<size_t>(n);
    }
    shutdown(c.fd, SHUT_WR);
    c.draining = true;
    return true;
}

bool Writing(const Connection& c) { return !c.out.empty() && !c.draining; }

class Connections {
public:
    explicit Connections(const ServerListPageLimits& limits) : limits_(limits) {}
    ~Connections() {
        while (!open.empty()) CloseAt(0);
    }
    /// Takes the connections waiting at the listener, within the limits.
    void Accept(int listener, Clock::time_point now) {
        for (int i = 0; i < kAcceptsARound; ++i) {
            sockaddr_storage from{};
            socklen_t n = sizeof from;
            const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&from), &n, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors: the oldest connection makes room, or the next round tries again.
                if ((errno == EMFILE || errno == ENFILE) && !open.empty()) {
                    CloseAt(0);
                    continue;
                }
                return;
            }
            std::string address = AddressOf(from);
            if (perAddress_[address] >= limits_.connectionsPerAddress) {
                close(fd);
                continue;
            }
            if (open.size() >= limits_.connections) CloseAt(0);
            ++perAddress_[address];
            const auto allowed =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits_.requestSeconds));
            open.push_back({fd, std::move(address), now + allowed, {}, {}, 0, false});
        }
    }
    void CloseAt(size_t i) {
        close(open[i].fd);
        if (--perAddress_[open[i].address] == 0) perAddress_.erase(open[i].address);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
    }
    /// Milliseconds until the first deadline, for poll (-1: none).
    int WaitMs(Clock::time_point now) const {
        if (open.empty()) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(open.front().deadline - now).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 1000));
    }

    std::vector<Connection> open;  // in the order accepted, so the oldest deadline first

private:
    ServerListPageLimits limits_;
    std::map<std::string, size_t> perAddress_;
};

uint16_t BoundPort(int fd) {
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

}  // namespace

bool ServerListPage::Start(const std::string& bindAddress, uint16_t port, std::string body,
                           ServerListPageLimits limits) {
    Stop();
    listener_ = Listen(bindAddress, port);
    if (listener_ < 0) return false;
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        Stop();
        return false;
    }
    port_ = BoundPort(listener_);
    body_ = std::move(body);
    limits_ = limits;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void ServerListPage::Serve() {
    Connections conns(limits_);
    std::vector<pollfd> fds;
    for (;;) {
        fds.assign({{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
        for (const Connection& c : conns.open)
            fds.push_back({c.fd, static_cast<short>(Writing(c) ? POLLOUT : POLLIN), 0});
        if (poll(fds.data(), fds.size(), conns.WaitMs(Clock::now())) < 0 && errno != EINTR) return;
        if (fds[0].revents) return;
        const auto now = Clock::now();
        for (size_t i = conns.open.size(); i-- > 0;) {
            Connection& c = conns.open[i];
            const short got = fds[i + 2].revents;
            bool keep = now < c.deadline;
            if (keep && !Writing(c) && (got & (POLLIN | POLLHUP | POLLERR))) keep = ReadFrom(c, body_);
            if (keep && Writing(c)) keep = WriteTo(c);
            if (!keep) conns.CloseAt(i);
        }
        if (fds[1].revents & POLLIN) conns.Accept(listener_, now);
    }
}

void ServerListPage::Stop() {
    if (thread_.joinable()) {
        const char stop = 1;
        while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {}
        thread_.join();
    }
    for (int* fd : {&listener_, &wake_[0], &wake_[1]})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

}  // namespace engine::relay
