/*
 * Passes requests to one shared client, created as the libcurl one on first use, and completes
 * request objects for clients.
 */
#include "engine/services/Http.hpp"

#include "engine/services/CurlHttpClient.hpp"

namespace engine {

namespace {

std::shared_ptr<HttpClient>& Installed() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

}  // namespace

void HttpRequest::Finish(HttpResponse response) {
    if (isDone()) return;
    if (response.outcome == HttpOutcome::Pending) {
        response.outcome = HttpOutcome::NetworkError;
        if (response.error.empty()) response.error = "the request ended without an answer";
    }
    // Stored before the callback runs, so the callback sees a finished request and a nested Finish
    // returns at the check above.
    response_ = std::move(response);
    if (auto done = std::move(onDone_)) done(response_);
}

HttpClient& Http::Client() {
    auto& client = Installed();
    if (!client) client = std::make_shared<CurlHttpClient>();
    return *client;
}

// The old client is released here, so references from Client() may not outlive this call.
void Http::SetClient(std::shared_ptr<HttpClient> client) { Installed() = std::move(client); }

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options,
                                       HttpRequest::Callback onDone) {
    return Client().Get(url, options, std::move(onDone));
}

HttpResponse Http::GetBlocking(const std::string& url, const HttpOptions& options) {
    return Client().GetBlocking(url, options);
}

}  // namespace engine
