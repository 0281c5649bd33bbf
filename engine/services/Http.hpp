#pragma once
// Short text downloads over HTTP and HTTPS: the relay server list, the public address and the
// country of an address.
//
//   auto request = Http::Get(url);                                 // never blocks
//   co_await WaitUntil{[request] { return request->isDone(); }};
//   if (!request->response().isError()) Use(request->response().text);
//
// A request completes in a later frame's input phase, on the main thread, where its callback (if
// it has one) runs; never inside the call that started it. Dropping the last handle to a request
// that is still running cancels it (no callback), so a routine that ends with its owner takes its
// download with it. Http::GetBlocking waits for its answer, within a short timeout.
//
// The client is libcurl unless Http::SetClient installs another one (tests: a fake that answers
// from a table).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// How a request ended.
enum class HttpOutcome {
    Pending,       ///< still running
    Success,       ///< an answer with a status below 400
    NetworkError,  ///< no answer: unresolved host, refused connection, timeout, bad address
    HttpError,     ///< an answer with status 400 or above (its text is kept)
    TooLarge,      ///< the answer's text was longer than the cap (its text is dropped)
};

struct HttpOptions {
    double connectTimeoutSeconds = 5;  ///< from the start to an open connection
    double timeoutSeconds = 15;        ///< from the start to the last byte
    size_t maxBodyBytes = 1 << 20;     ///< longest answer text accepted

    /// What a request that blocks the frame gets: it must not freeze the game for long.
    static HttpOptions Short() { return {2, 3, 64 * 1024}; }
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Pending;
    long status = 0;    ///< the HTTP status, 0 without an answer
    std::string text;   ///< the answer's body
    std::string error;  ///< why it failed, empty on success

    /// True for every outcome but Success (a failure, an error answer, or still running).
    bool isError() const { return outcome != HttpOutcome::Success; }
};

/// One GET. The caller holds it by shared pointer; the client keeps only a weak one.
class HttpRequest {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    explicit HttpRequest(std::string url, Callback onDone = {}) : url_(std::move(url)), onDone_(std::move(onDone)) {}

    const std::string& url() const { return url_; }
    bool isDone() const { return response_.outcome != HttpOutcome::Pending; }
    const HttpResponse& response() const { return response_; }

    /// For clients: records the answer (a Pending one counts as a network error) and runs the
    /// callback, once; later calls change nothing.
    void Finish(HttpResponse response);

private:
    std::string url_;
    Callback onDone_;
    HttpResponse response_;
};

/// What a client offers; the libcurl one and test fakes implement it.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Starts a GET of `url`; see the top of this file for when it completes.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options,
                                             HttpRequest::Callback onDone) = 0;
    /// Sends a GET of `url` and waits for its answer or its timeout.
    virtual HttpResponse GetBlocking(const std::string& url, const HttpOptions& options) = 0;
};

class Http {
public:
    /// Starts a GET of `url` with the installed client.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {},
                                            HttpRequest::Callback onDone = {});
    /// A GET that blocks the calling frame, within HttpOptions::Short() unless told otherwise.
    static HttpResponse GetBlocking(const std::string& url, const HttpOptions& options = HttpOptions::Short());
    /// The installed client: the one SetClient gave, else the process's libcurl client.
    static HttpClient& Client();
    /// Installs `client` for every later request (null: back to libcurl).
    static void SetClient(std::shared_ptr<HttpClient> client);
};

}  // namespace engine
