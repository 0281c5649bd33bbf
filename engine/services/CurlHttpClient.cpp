/*
 * Runs HTTP GET requests through libcurl, either blocking or driven by the engine's frames. Get
 * opens a Transfer, adds it to the multi handle and returns; a frame hook then calls Poll, which
 * advances all transfers, collects the finished ones and only then calls their requests' Finish.
 * Each Transfer owns its easy handle and body, while the HttpRequest is held weakly, so a caller
 * that drops its request cancels it. The client must be owned by a shared_ptr for Get to work.
 */
#include "engine/services/CurlHttpClient.hpp"

#include <curl/curl.h>

#include <atomic>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {

void EnsureCurl() {
    // The static initialiser runs once per process, even when several threads arrive together.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

// Numbers the clients, so that each one has its own hook key, such as "engine.http.1".
std::atomic<uint64_t> g_serial{1};

}  // namespace

// What one request gathers while it runs. Blocking and driven requests fill it the same way.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    std::weak_ptr<HttpRequest> owner;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // A body of exactly cap bytes passes: with a cap of 1000 and 900 stored, 100 more are
        // taken and the next byte is refused.
        if (t->body.size() + n > t->cap) {
            t->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    bool Open(const std::string& url, const HttpOptions& o) {
        EnsureCurl();
        easy = curl_easy_init();
        if (!easy) return false;
        cap = o.maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // Keeps curl from using signals for timeouts, which do not mix with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);  // file-hosting links answer with a redirect
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeoutSeconds * 1000));
        // Covers the whole transfer, redirects included. 1.5 seconds becomes 1500; anything under
        // a millisecond truncates to 0, which curl reads as no limit.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutSeconds * 1000));
        // Stops early when the server announces too large a size; Write catches answers that give
        // no size.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts the unpacked text
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quellmark");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        return true;
    }

    // Call once per transfer, since it moves the body out, and while the easy handle is still
    // open.
    HttpResponse Result(CURLcode code) {
        HttpResponse r;
        // Checked first, because a refusal by Write reaches here as a plain write error and would
        // pass for a network failure.
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpOutcome::TooLarge;
            r.error = "the answer is longer than " + std::to_string(cap) + " bytes";
            return r;
        }
        if (code != CURLE_OK) {
            r.outcome = HttpOutcome::NetworkError;
            r.error = errorText[0] ? errorText : curl_easy_strerror(code);
            return r;
        }
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.text = std::move(body);
        // curl reports a 404 as a completed transfer, so HTTP errors are told apart here; the
        // answer's text is kept with them.
        if (r.status >= 400) {
            r.outcome = HttpOutcome::HttpError;
            r.error = "HTTP " + std::to_string(r.status);
        } else {
            r.outcome = HttpOutcome::Success;
        }
        return r;
    }

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

CurlHttpClient::CurlHttpClient() : serial_(g_serial++) {
    EnsureCurl();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Order matters: handles leave the multi handle first, then clear() frees them, and the multi
    // handle goes last.
    for (auto& [easy, t] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

void CurlHttpClient::Attach() {
    Engine& e = Engine::Current();
    const std::string key = "engine.http." + std::to_string(serial_);
    if (e.HasHook(key)) return;
    // Requests left from an earlier engine belong to objects that are gone.
    while (!transfers_.empty()) Remove(transfers_.begin()->first);
    failedAtStart_.clear();
    // Weak, so the hook does not keep the client alive; after the client is gone the hook does
    // nothing.
    std::weak_ptr<CurlHttpClient> self = weak_from_this();
    e.AddHook(key, FramePhase::Input, [self] {
        if (auto client = self.lock()) client->Poll();
    });
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url, const HttpOptions& options,
                                                 HttpRequest::Callback onDone) {
    auto request = std::make_shared<HttpRequest>(url, std::move(onDone));
    HttpResponse failed;
    failed.outcome = HttpOutcome::NetworkError;
    // The one failure that finishes inside the call, since no later frame would deliver it.
    if (!Engine::Exists() || weak_from_this().expired()) {
        failed.error = "no engine drives this client";
        request->Finish(std::move(failed));
        return request;
    }
    Attach();
    // Even a request that cannot start ends in a later frame, so a caller that retries on failure
    // sends at most one request a frame.
    failed.error = "cannot start a request";
    auto t = std::make_unique<Transfer>();
    if (!multi_ || !t->Open(url, options)) {
        failedAtStart_.emplace_back(request, std::move(failed));
        return request;
    }
    t->owner = request;
    if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
        failedAtStart_.emplace_back(request, std::move(failed));
        return request;
    }
    // The map key is read before the pointer is moved, as std::move is only a cast until the
    // assignment runs.
    transfers_[t->easy] = std::move(t);
    return request;
}

// Uses neither the multi handle nor an engine; the calling thread waits until the transfer ends or
// times out.
HttpResponse CurlHttpClient::GetBlocking(const std::string& url, const HttpOptions& options) {
    Transfer t;
    if (!t.Open(url, options)) {
        HttpResponse r;
        r.outcome = HttpOutcome::NetworkError;
        r.error = "cannot start a request";
        return r;
    }
    return t.Result(curl_easy_perform(t.easy));
}

// Detaches the handle before erasing the Transfer, whose destructor cleans it up.
void CurlHttpClient::Remove(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    transfers_.erase(easy);
}

void CurlHttpClient::Poll() {
    // Callbacks run after the bookkeeping: one may start the next request at once.
    Finished finished;
    for (auto& [w, r] : failedAtStart_)
        if (auto owner = w.lock()) finished.emplace_back(std::move(owner), std::move(r));
    failedAtStart_.clear();
    if (!transfers_.empty()) Perform(finished);
    for (auto& [request, response] : finished) request->Finish(std::move(response));
}

void CurlHttpClient::Perform(Finished& finished) {
    // Gathered first, because Remove erases from the map this loop walks.
    std::vector<CURL*> abandoned;
    for (auto& [easy, t] : transfers_)
        if (t->owner.expired()) abandoned.push_back(easy);
    for (CURL* easy : abandoned) Remove(easy);

    int running = 0;
    // Does what can be done now without waiting, so a frame is not held up for network data.
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(m->easy_handle);
        if (it == transfers_.end()) continue;
        // Must come before Remove, which frees both the Transfer and the handle that Result reads.
        HttpResponse r = it->second->Result(m->data.result);
        if (auto owner = it->second->owner.lock()) finished.emplace_back(std::move(owner), std::move(r));
        Remove(m->easy_handle);
    }
}

}  // namespace engine
