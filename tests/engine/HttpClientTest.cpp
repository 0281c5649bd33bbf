// The libcurl client against a local HTTP server on 127.0.0.1: what each kind of answer (or its
// absence) becomes, requests that never block a frame, and the fake that game tests install.
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/services/CurlHttpClient.hpp"
#include "engine/services/Http.hpp"
#include "tests/engine/ServicesTestSupport.hpp"
#include "tests/support/FakeHttpClient.hpp"
#include "tests/support/StepUntil.hpp"

using namespace engine;

namespace {

// The body that /list serves and that the fake returns, so the tests can compare a whole received
// text with one constant.
const std::string kList =
    R"({"ServerInfo":{"Name":"A|B","IpAddress":"127.0.0.1|10.0.0.2","Port":"7777|7778","SecondPort":"7777|7778"},"Text":""})";

// A server with one path per kind of answer, on a free port of 127.0.0.1.
class LocalServer {
public:
    // Registers the handlers, binds, starts the listening thread and returns only once the loop
    // runs, so a test may send requests to Url() as soon as the object exists.
    LocalServer() {
        server_.Get("/list", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kList, "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/list"); });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Waits up to 300 x 10 ms = 3 s, well past the 0.3 s timeouts used below, but looks at
            // stopping_ every 10 ms so that shutdown need not wait for the rest.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // No length announced: the cap must hold while the text streams in.
        server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again with the count of bytes sent so far: offsets
            // 0 to 4500 send 500 bytes each, and at 5000 done() ends the body. write() returns
            // false once the client has hung up, which ends the transfer early.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 5000) {
                    sink.done();
                    return true;
                }
                const std::string chunk(500, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // The port is known before the thread starts, so port_ is written by one thread only and
        // Url() needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost, and the thread would never end.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // The flag must be set before the join: a /slow handler still running would otherwise hold
        // the server thread for the rest of its 3 s.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    // Set by the test's thread and read by the server's handler threads, hence atomic.
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
};

// A port of 127.0.0.1 that is bound but never listens: a connection to it is refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves sin_port at 0, which asks the system for a free port;
        // getsockname then tells which one it gave.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    // The socket stays open for the object's lifetime, so the port stays taken and no other
    // program can start listening on it during the test.
    ~RefusingPort() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class HttpClientTest : public ServicesTest {
protected:
    template <class F>
    bool StepUntil(F done) {
        // The leading :: reaches the free function of the support header; a plain StepUntil would
        // name this one-argument member.
        return ::StepUntil(E(), done);
    }

    // Declared before client_, so on teardown the fixture lets go of the client first and the
    // server is stopped and joined after that.
    LocalServer server_;
    std::shared_ptr<CurlHttpClient> client_ = std::make_shared<CurlHttpClient>();
};

// Changes the size cap alone; the other options keep their defaults.
HttpOptions Capped(size_t bytes) {
    HttpOptions o;
    o.maxBodyBytes = bytes;
    return o;
}

TEST_F(HttpClientTest, EachKindOfAnswerEndsAsItShould) {
    RefusingPort refusing;
    HttpOptions quick;
    quick.timeoutSeconds = 0.3;
    struct Case {
        const char* what;
        std::string url;
        HttpOptions options;
        HttpOutcome outcome;
        long status;
        std::string text;
    };
    // The cap is inclusive: the 5000 bytes of /big pass under a cap of 5000, and under 1000 they
    // end as TooLarge with status 0 and no partial text. A 404 differs from a network failure in
    // that it keeps both its status and its body.
    const std::vector<Case> cases = {
        {"a good answer", server_.Url("/list"), {}, HttpOutcome::Success, 200, kList},
        {"a redirect is followed", server_.Url("/moved"), {}, HttpOutcome::Success, 200, kList},
        {"an error answer keeps its text", server_.Url("/missing"), {}, HttpOutcome::HttpError, 404, "no such file"},
        {"no answer in time", server_.Url("/slow"), quick, HttpOutcome::NetworkError, 0, ""},
        {"a text over the cap", server_.Url("/big"), Capped(1000), HttpOutcome::TooLarge, 0, ""},
        {"a streamed text over the cap", server_.Url("/stream"), Capped(1000), HttpOutcome::TooLarge, 0, ""},
        {"a text right at the cap", server_.Url("/big"), Capped(5000), HttpOutcome::Success, 200,
         std::string(5000, 'x')},
        {"a refused connection", refusing.Url(), {}, HttpOutcome::NetworkError, 0, ""},
        {"a scheme other than http", "file:///etc/hostname", {}, HttpOutcome::NetworkError, 0, ""},
    };
    // The handles must be kept until the end, since letting go of one cancels its request. All the
    // requests are in flight together, so the slow one does not hold up the others.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const Case& c : cases) requests.push_back(client_->Get(c.url, c.options, {}));
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(requests[i]->isDone()) << cases[i].what;  // never inside Get

    ASSERT_TRUE(
        StepUntil([&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isDone(); }); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const HttpResponse& r = requests[i]->response();
        EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.isError(), c.outcome != HttpOutcome::Success) << c.what;
        // The error text is filled exactly when the outcome is not Success.
        EXPECT_EQ(r.error.empty(), c.outcome == HttpOutcome::Success) << c.what;
    }
    EXPECT_EQ(client_->running(), 0u);
}

TEST_F(HttpClientTest, ACallbackRunsInAFrameAndMayStartTheNextRequest) {
    // The pattern of a download with a fallback: the first address fails, its callback asks the second.
    RefusingPort refusing;
    std::string got;
    int calls = 0;
    // Lives outside the callback on purpose: a handle local to the lambda would be released on
    // return, and that would cancel the second request.
    std::shared_ptr<HttpRequest> fallback;
    auto first = client_->Get(refusing.Url(), {}, [&](const HttpResponse& r) {
        ++calls;
        ASSERT_TRUE(r.isError());
        fallback = client_->Get(server_.Url("/list"), {}, [&](const HttpResponse& r2) { got = r2.text; });
    });
    // Even a connection that is refused straight away reports in a later frame, not from within
    // Get.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, kList);
}

TEST_F(HttpClientTest, DroppingTheRequestCancelsIt) {
    bool called = false;
    auto request = client_->Get(server_.Url("/slow"), {}, [&](const HttpResponse&) { called = true; });
    // One frame is far too short for /slow to answer, so the request is still running when its
    // handle is released; the next frame then clears it from the client.
    E().Step(dt);
    EXPECT_EQ(client_->running(), 1u);
    request.reset();
    E().Step(dt);
    EXPECT_EQ(client_->running(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, RequestsOfAnEngineThatEndedAreDroppedByTheNextOne) {
    bool oldCalled = false;
    // The handle is held to the end, so it is the end of the engine and not a dropped handle that
    // keeps this callback from running.
    auto old = client_->Get(server_.Url("/list"), {}, [&](const HttpResponse&) { oldCalled = true; });
    engine_.reset();
    engine_ = std::make_unique<Engine>(std::vector<SceneInfo>{{"Main", nullptr}});
    engine_->Boot(0);
    auto fresh = client_->Get(server_.Url("/list"), {}, {});
    // Both requests ask for the same quick path, and the old one was sent first, so by the time
    // the fresh one is done the old one has had its chance to report.
    ASSERT_TRUE(StepUntil([&] { return fresh->isDone(); }));
    EXPECT_FALSE(oldCalled);
    EXPECT_FALSE(old->isDone());
}

TEST_F(HttpClientTest, ABlockingRequestAnswersAtOnceOrFailsWithinItsTimeout) {
    // No frame is stepped in this test: a blocking request has to finish without the engine's
    // loop.
    HttpResponse good = client_->GetBlocking(server_.Url("/list"), HttpOptions::Short());
    EXPECT_EQ(good.outcome, HttpOutcome::Success);
    EXPECT_EQ(good.text, kList);

    HttpOptions quick = HttpOptions::Short();
    quick.timeoutSeconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    HttpResponse late = client_->GetBlocking(server_.Url("/slow"), quick);
    EXPECT_EQ(late.outcome, HttpOutcome::NetworkError);
    // The bound lies between the 0.3 s timeout and the 3 s that /slow may take, so passing means
    // that the client gave up by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    RefusingPort refusing;
    EXPECT_EQ(client_->GetBlocking(refusing.Url(), HttpOptions::Short()).outcome, HttpOutcome::NetworkError);
}

TEST_F(HttpClientTest, TheInstalledFakeAnswersEveryRequestOfTheGame) {
    auto fake = std::make_shared<FakeHttpClient>();
    fake->answers["https://lists.example/servers"] = FakeHttpClient::Ok(kList);
    fake->answers["https://ip.example/"] = FakeHttpClient::Ok("192.0.2.7");
    UseHttpClient use(fake);

    auto list = Http::Get("https://lists.example/servers");
    // An address without an entry in answers ends as a NetworkError, so a test that forgets one
    // gets a failed request and not a real connection.
    auto other = Http::Get("https://nowhere.example/");
    EXPECT_EQ(Http::GetBlocking("https://ip.example/").text, "192.0.2.7");
    EXPECT_FALSE(list->isDone());
    E().Step(dt);
    EXPECT_EQ(list->response().text, kList);
    EXPECT_EQ(other->response().outcome, HttpOutcome::NetworkError);
    // The list follows the order of the calls, not of the answers: the blocking request is last
    // here although it was answered before the frame that completed the other two.
    EXPECT_EQ(fake->requested, (std::vector<std::string>{"https://lists.example/servers", "https://nowhere.example/",
                                                         "https://ip.example/"}));
}

}  // namespace
