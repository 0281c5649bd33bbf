#pragma once
// A plain TCP link to a loopback port from a loopback address of the caller's choosing, for tests
// and benchmarks that play several clients (127.0.0.2 and 127.0.0.3 are other machines to the
// server). Closed when it goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class TcpLink {
public:
    /// Connects from `from` (any port) to 127.0.0.1:port; ok() says whether it did.
    TcpLink(const char* from, uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &a.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            Close();
    }
    ~TcpLink() { Close(); }
    TcpLink(TcpLink&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool Send(std::string_view text) {
        while (ok() && !text.empty()) {
            const ssize_t n = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            text.remove_prefix(static_cast<size_t>(n));
        }
        return ok();
    }
    /// What the server sends until it closes the link, waiting at most `seconds` in all; nullopt
    /// when it is still open by then.
    std::optional<std::string> ReadUntilClosed(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string got;
        while (ok()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return got;  // closed, or reset
            got.append(buf, static_cast<size_t>(n));
        }
        return std::nullopt;
    }
    /// True when the server has closed the link within `seconds`.
    bool ClosedWithin(double seconds) { return ReadUntilClosed(seconds).has_value(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};
