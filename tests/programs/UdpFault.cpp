// qm-udp-fault: a bad network between players and a relay, for tests. It forwards UDP datagrams
// both ways between each player (each source address its own link) and the relay, each one late
// by a set delay plus a seeded jitter, or lost at a seeded rate, and it can cut every link and
// restore it. It needs no privileges: the players reach it in place of the relay.
//
//   qm-udp-fault --to ADDR:PORT [--listen ADDR] [--delay MS] [--jitter MS] [--loss PERCENT]
//                [--seed N] [--cut-at S --cut-for S] [--list NAME]
//
// --delay is each direction's own (150 ms round trip: --delay 75); --jitter moves each datagram
// by up to that much either way (10 s in all at most), so datagrams may arrive out of order, as
// they do on the road.
// --list NAME serves a server list at http://ADDR:PORT/ naming this proxy as the relay NAME,
// for a game's --server-list. The link is cut at --cut-at seconds after start for --cut-for
// seconds, or on SIGUSR1 (for --cut-for seconds when given, else until SIGUSR2) or a line
// "cut [SECONDS]" on standard input; SIGUSR2 or "restore" restores it. It prints its port, every
// cut and restore, and on SIGTERM or SIGINT how many datagrams it forwarded and lost.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "engine/relay/ServerListPage.hpp"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stop = 0, g_cut = 0, g_restore = 0;

struct Settings {
    sockaddr_in relay{};
    std::string listen = "127.0.0.1";
    double delayMs = 0, jitterMs = 0, lossPercent = 0;
    uint64_t seed = 1;
    std::optional<double> cutAt, cutFor;
    std::string listName;
};

struct Datagram {
    Clock::time_point due;
    uint64_t order;  ///< keeps datagrams of the same instant in their order
    int fd;
    bool toRelay;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
    bool operator>(const Datagram& o) const { return due != o.due ? due > o.due : order > o.order; }
};

int Usage() {
    std::cerr << "usage: qm-udp-fault --to ADDR:PORT [--listen ADDR] [--delay MS] [--jitter MS] [--loss PERCENT]\n"
                 "                    [--seed N] [--cut-at S --cut-for S] [--list NAME]\n";
    return 2;
}

bool ParseAddress(const std::string& text, sockaddr_in& out) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    out = {};
    out.sin_family = AF_INET;
    char* end = nullptr;
    const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (*end || port <= 0 || port > 65535) return false;
    out.sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, text.substr(0, colon).c_str(), &out.sin_addr) == 1;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return *text && !*end && out >= 0;
}

std::optional<Settings> Parse(int argc, char** argv) {
    Settings s;
    bool haveRelay = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        double n = 0;
        if (a == "--to") haveRelay = ParseAddress(v, s.relay);
        else if (a == "--listen") s.listen = v;
        else if (a == "--list") s.listName = v;
        else if (!ParseNumber(v, n)) return std::nullopt;
        else if (a == "--delay") s.delayMs = n;
        else if (a == "--jitter") s.jitterMs = n;
        else if (a == "--loss") s.lossPercent = n;
        else if (a == "--seed") s.seed = static_cast<uint64_t>(n);
        else if (a == "--cut-at") s.cutAt = n;
        else if (a == "--cut-for") s.cutFor = n;
        else return std::nullopt;
    }
    // A link forgets its player after a minute of silence: nothing may still wait for it by then.
    if (argc % 2 == 0 || !haveRelay || (s.cutAt && !s.cutFor) || s.delayMs + s.jitterMs > 10000) return std::nullopt;
    return s;
}

int UdpSocket(const std::string& address, sockaddr_in& bound) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    bound = {};
    bound.sin_family = AF_INET;
    socklen_t len = sizeof bound;
    if (inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uint64_t Key(const sockaddr_in& a) { return uint64_t{a.sin_addr.s_addr} << 16 | a.sin_port; }

class Proxy {
public:
    explicit Proxy(const Settings& s) : s_(s), random_(s.seed), start_(Clock::now()) {}
    ~Proxy() {
        for (auto& [key, link] : links_) ::close(link.fd);
        if (listen_ >= 0) ::close(listen_);
    }

    bool Open() {
        sockaddr_in bound{};
        listen_ = UdpSocket(s_.listen, bound);
        if (listen_ < 0) return false;
        port_ = ntohs(bound.sin_port);
        return true;
    }
    uint16_t port() const { return port_; }

    void Run() {
        std::string typed;
        bool readStdin = true;
        while (!g_stop) {
            Schedule();
            ForgetIdleLinks();
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (auto& [key, link] : links_) fds.push_back({link.fd, POLLIN, 0});
            if (readStdin) fds.push_back({STDIN_FILENO, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), WaitMs()) < 0 && errno != EINTR) break;
            for (const pollfd& p : fds) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (p.fd == STDIN_FILENO) readStdin = ReadControl(typed);
                else Receive(p.fd);
            }
            Deliver();
        }
        std::cout << "qm-udp-fault: forwarded " << forwarded_ << ", lost " << lost_ << ", cut off " << cutOff_
                  << " datagrams" << std::endl;
    }

private:
    struct Link {
        int fd;              ///< this player's own socket towards the relay
        sockaddr_in player;  ///< where the relay's answers go
        Clock::time_point heard;
    };
    // A link whose player has said nothing for this long is gone (a garage's server row pings
    // from a new port each second).
    static constexpr std::chrono::seconds kIdleLink{60};

    bool isCut() const { return cutUntil_ && Clock::now() < *cutUntil_; }

    void Cut(std::optional<double> seconds) {
        cutUntil_ = seconds ? Clock::now() +
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds))
                            : Clock::time_point::max();
        std::cout << "qm-udp-fault: link cut";
        if (seconds) std::cout << " for " << *seconds << " s";
        std::cout << std::endl;
    }
    void Restore() {
        cutUntil_.reset();
        std::cout << "qm-udp-fault: link restored" << std::endl;
    }

    // The timed cut, the signals, and the end of a cut that was given a length.
    void Schedule() {
        if (s_.cutAt && Clock::now() - start_ >= std::chrono::duration<double>(*s_.cutAt)) {
            s_.cutAt.reset();
            Cut(s_.cutFor);
        }
        if (g_cut) {
            g_cut = 0;
            Cut(s_.cutFor);
        }
        if (g_restore || (cutUntil_ && Clock::now() >= *cutUntil_)) {
            g_restore = 0;
            if (cutUntil_) Restore();
        }
    }

    // False once standard input has ended.
    bool ReadControl(std::string& typed) {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) return false;
        typed.append(buf, static_cast<size_t>(n));
        for (size_t eol; (eol = typed.find('\n')) != std::string::npos; typed.erase(0, eol + 1)) {
            const std::string line = typed.substr(0, eol);
            double seconds = 0;
            if (line == "cut") Cut(s_.cutFor);
            else if (line.rfind("cut ", 0) == 0 && ParseNumber(line.c_str() + 4, seconds)) Cut(seconds);
            else if (line == "restore") Restore();
            else if (!line.empty()) std::cout << "qm-udp-fault: not a control line: " << line << std::endl;
        }
        return true;
    }

    int WaitMs() const {
        int ms = 50;
        if (!queue_.empty()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(queue_.top().due - Clock::now()).count();
            ms = static_cast<int>(std::clamp<long long>(left, 0, ms));
        }
        return ms;
    }

    Link& LinkOf(const sockaddr_in& player) {
        auto it = links_.find(Key(player));
        if (it == links_.end()) {
            sockaddr_in bound{};
            int fd = UdpSocket(s_.listen, bound);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&s_.relay), sizeof s_.relay) != 0) {
                ::close(fd);
                fd = -1;
            }
            it = links_.emplace(Key(player), Link{fd, player, {}}).first;
        }
        it->second.heard = Clock::now();
        return it->second;
    }

    // Nothing waits in the queue for an idle link: no delay comes near its minute.
    void ForgetIdleLinks() {
        for (auto it = links_.begin(); it != links_.end();) {
            if (Clock::now() - it->second.heard < kIdleLink) {
                ++it;
                continue;
            }
            if (it->second.fd >= 0) ::close(it->second.fd);
            it = links_.erase(it);
        }
    }

    void Receive(int fd) {
        uint8_t buf[65536];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) return;  // drained, or the relay is gone (a refused port)
            Datagram d{{}, order_++, -1, fd == listen_, {}, {buf, buf + n}};
            if (d.toRelay) {
                d.fd = LinkOf(from).fd;
                if (d.fd < 0) continue;
            } else {
                auto it = std::find_if(links_.begin(), links_.end(), [fd](const auto& l) { return l.second.fd == fd; });
                if (it == links_.end()) continue;
                d.fd = listen_;
                d.to = it->second.player;
            }
            Admit(std::move(d));
        }
    }

    void Admit(Datagram d) {
        if (isCut()) {
            ++cutOff_;
            return;
        }
        if (std::uniform_real_distribution<double>(0, 100)(random_) < s_.lossPercent) {
            ++lost_;
            return;
        }
        const double ms =
            std::max(0.0, s_.delayMs + std::uniform_real_distribution<double>(-s_.jitterMs, s_.jitterMs)(random_));
        d.due =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
        queue_.push(std::move(d));
    }

    void Deliver() {
        while (!queue_.empty() && queue_.top().due <= Clock::now()) {
            const Datagram& d = queue_.top();
            if (isCut()) {
                ++cutOff_;
            } else {
                // A player's own link is connected to the relay; the shared socket names the player.
                const sockaddr* to = d.toRelay ? nullptr : reinterpret_cast<const sockaddr*>(&d.to);
                ::sendto(d.fd, d.bytes.data(), d.bytes.size(), 0, to, to ? sizeof d.to : 0);
                ++forwarded_;
            }
            queue_.pop();
        }
    }

    Settings s_;
    std::mt19937_64 random_;
    Clock::time_point start_;
    int listen_ = -1;
    uint16_t port_ = 0;
    std::map<uint64_t, Link> links_;
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> queue_;
    uint64_t order_ = 0, forwarded_ = 0, lost_ = 0, cutOff_ = 0;
    std::optional<Clock::time_point> cutUntil_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Settings> settings = Parse(argc, argv);
    if (!settings) return Usage();
    Proxy proxy(*settings);
    if (!proxy.Open()) {
        std::cerr << "qm-udp-fault: cannot listen on " << settings->listen << "\n";
        return 1;
    }
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::signal(SIGUSR1, [](int) { g_cut = 1; });
    std::signal(SIGUSR2, [](int) { g_restore = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    std::cout << "qm-udp-fault: listening on " << settings->listen << ":" << proxy.port() << std::endl;
    engine::relay::ServerListPage page;
    if (!settings->listName.empty()) {
        if (!page.Start(
                settings->listen, 0,
                engine::relay::ServerListJson(settings->listName, settings->listen, proxy.port(), proxy.port()))) {
            std::cerr << "qm-udp-fault: cannot serve the server list\n";
            return 1;
        }
        std::cout << "qm-udp-fault: server list on http://" << settings->listen << ":" << page.port() << "/"
                  << std::endl;
    }
    proxy.Run();
    page.Stop();
    return 0;
}
