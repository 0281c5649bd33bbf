#pragma once
// What online play asks of the world outside the game: the addresses it uses (settings the
// program may change), and the platform's name look-ups and relay pings, behind one small
// interface that tests replace.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace online {

/// Where the server list and the country look-up live. By default the server list is the one a
/// relay started with `--http 8080` serves on this machine, and there is no address service, so
/// the country is "us": a fresh machine plays online without the internet.
struct OnlineSettings {
    std::string serverList = "http://127.0.0.1:8080/";                                 ///< first address
    std::string serverListFallback = "http://127.0.0.1:8080/QuellmarkServerList.txt";  ///< second address
    std::string publicAddressService;  ///< answers the device's public address as text; empty: none
    std::string countryService;        ///< answers "/ADDRESS/country/" with a country code; empty: none
    std::string relayKey;              ///< empty: the relay's default key

    static OnlineSettings& Current();
};

/// One ping of a relay: done with the round trip in milliseconds, or -1 when it failed.
class RelayPing {
public:
    virtual ~RelayPing() = default;
    virtual bool done() const = 0;
    virtual int milliseconds() const = 0;
};

/// Name look-ups and relay pings (the downloads go through engine::Http, which has its own fake).
class OnlineLinks {
public:
    virtual ~OnlineLinks() = default;
    /// The addresses of `host` (a name or an address); empty when it does not resolve. Blocks.
    virtual std::vector<std::string> Resolve(const std::string& host) = 0;
    /// Starts a ping of the relay at `ip` and `port`; it completes in a later frame.
    virtual std::shared_ptr<RelayPing> Ping(const std::string& ip, uint16_t port) = 0;

    /// The links in use: the platform's, unless Use installed others.
    static OnlineLinks& Current();
    /// Installs `links` for every later call (null: back to the platform's).
    static void Use(std::shared_ptr<OnlineLinks> links);
};

}  // namespace online
