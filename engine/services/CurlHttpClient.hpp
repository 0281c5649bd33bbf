#pragma once
// The HTTP client on libcurl. Requests run on one multi handle that an engine hook drives once a
// frame at the input phase, without waiting, so no frame ever blocks on the network; only
// GetBlocking does, within its timeout. Every request speaks HTTP or HTTPS only (redirects too),
// verifies certificates, and stops at its connect and total timeouts and at its size cap.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/services/Http.hpp"

typedef void CURL;
typedef void CURLM;

namespace engine {

class CurlHttpClient : public HttpClient, public std::enable_shared_from_this<CurlHttpClient> {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    /// Needs an engine to drive it; without one the request fails at once (the only case that
    /// ends inside the call). Make the client with std::make_shared: the engine's hook holds it weakly.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options,
                                     HttpRequest::Callback onDone) override;
    HttpResponse GetBlocking(const std::string& url, const HttpOptions& options) override;

    /// Moves every running request on and finishes those that ended (the engine's hook calls it).
    void Poll();
    /// Requests still running.
    size_t running() const { return transfers_.size(); }

private:
    struct Transfer;
    using Finished = std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>>;
    void Attach();
    void Perform(Finished& finished);
    void Remove(CURL* easy);

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<std::weak_ptr<HttpRequest>, HttpResponse>> failedAtStart_;
    uint64_t serial_;
};

}  // namespace engine
