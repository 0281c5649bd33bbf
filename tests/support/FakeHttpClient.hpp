#pragma once
// An HTTP client that answers from a table, for tests of the code that downloads: install it with
// UseHttpClient, fill `answers`, and step frames. A request completes at the next frame's input
// phase, as real ones do at the earliest (or when Release is called, while `hold` is set); a URL
// not in the table fails as an unknown host would. Every URL asked for is kept in `requested`.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/services/Http.hpp"

class FakeHttpClient : public engine::HttpClient, public std::enable_shared_from_this<FakeHttpClient> {
public:
    static engine::HttpResponse Ok(std::string text) {
        return Answer(engine::HttpOutcome::Success, 200, std::move(text));
    }
    static engine::HttpResponse Status(long status, std::string text = "") {
        auto r = Answer(status < 400 ? engine::HttpOutcome::Success : engine::HttpOutcome::HttpError, status,
                        std::move(text));
        if (status >= 400) r.error = "HTTP " + std::to_string(status);
        return r;
    }
    static engine::HttpResponse Unreachable() {
        auto r = Answer(engine::HttpOutcome::NetworkError, 0, "");
        r.error = "Could not resolve host";
        return r;
    }

    std::map<std::string, engine::HttpResponse> answers;
    std::vector<std::string> requested;
    bool hold = false;  ///< requests wait for Release()

    std::shared_ptr<engine::HttpRequest> Get(const std::string& url, const engine::HttpOptions&,
                                             engine::HttpRequest::Callback onDone) override {
        requested.push_back(url);
        auto request = std::make_shared<engine::HttpRequest>(url, std::move(onDone));
        pending_.push_back(request);
        engine::Engine& e = engine::Engine::Current();
        const std::string key = "test.fake-http." + std::to_string(reinterpret_cast<uintptr_t>(this));
        if (!e.HasHook(key)) {
            std::weak_ptr<FakeHttpClient> self = weak_from_this();
            e.AddHook(key, engine::FramePhase::Input, [self] {
                if (auto me = self.lock(); me && !me->hold) me->Release();
            });
        }
        return request;
    }
    engine::HttpResponse GetBlocking(const std::string& url, const engine::HttpOptions&) override {
        requested.push_back(url);
        return AnswerFor(url);
    }
    /// Completes every waiting request whose caller still holds it.
    void Release() {
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& w : waiting)
            if (auto r = w.lock()) r->Finish(AnswerFor(r->url()));
    }

private:
    static engine::HttpResponse Answer(engine::HttpOutcome outcome, long status, std::string text) {
        engine::HttpResponse r;
        r.outcome = outcome;
        r.status = status;
        r.text = std::move(text);
        return r;
    }
    engine::HttpResponse AnswerFor(const std::string& url) const {
        auto it = answers.find(url);
        return it == answers.end() ? Unreachable() : it->second;
    }
    std::vector<std::weak_ptr<engine::HttpRequest>> pending_;
};

/// Installs a client for the life of a test, then puts libcurl back.
class UseHttpClient {
public:
    explicit UseHttpClient(std::shared_ptr<engine::HttpClient> client) { engine::Http::SetClient(std::move(client)); }
    ~UseHttpClient() { engine::Http::SetClient(nullptr); }
    UseHttpClient(const UseHttpClient&) = delete;
    UseHttpClient& operator=(const UseHttpClient&) = delete;
};
