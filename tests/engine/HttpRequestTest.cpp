/*
 * Checks HttpRequest against real httplib servers that run on loopback in a thread of their own,
 * while the test thread polls the request as a game frame would. Plain and TLS servers share one
 * set of routes, and a gate lets a test decide when a held answer is sent. Other tests need no
 * server, because the address is refused before any connection or nobody listens on the port.
 * Servers are torn down in a fixed order: open the gate, stop, then join the thread.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/HttpRequest.h"

using Engine::HttpRequest;
using Engine::HttpResult;

namespace {

/// Polls like a frame loop would, with a generous cap so a broken client fails instead of hanging.
const HttpResult& RunToEnd(HttpRequest& request) {
    // Poll runs before each sleep, so a request that is already done returns without waiting. The
    // cap of 20000 sleeps of at least 1 ms gives a request 20 s or more.
    for (int i = 0; i < 20000 && request.Poll() == HttpRequest::State::Pending; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT and not ASSERT, since ASSERT can only be used in functions that return void. The
    // result is a reference obtained from the request, so callers keep the request in a named
    // variable while they read it.
    EXPECT_TRUE(request.IsDone()) << request.Url();
    return request.Result();
}

/// Lets a test hold an answer back until it says so.
class Gate {
public:
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        // Wakes every waiting handler, as several requests may be held at once. The gate never
        // closes again.
        _changed.notify_all();
    }
    void WaitOpen() {
        std::unique_lock lock(_mutex);
        // The predicate covers a gate opened before the wait began as well as spurious wakeups.
        // After ten seconds the handler goes on anyway, so a forgotten gate cannot hold a server
        // thread forever.
        _changed.wait_for(lock, std::chrono::seconds(10), [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

// The held route keeps a reference to the gate, so the gate must outlive the server.
void InstallRoutes(httplib::Server& server, Gate& gate) {
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        // Points at another host, so a client that followed it would leave loopback and not report
        // 302.
        res.set_redirect("http://example.com/hello");
    });
    server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The body is set whole, so its length is announced in the headers, unlike the streaming
        // route below.
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // No length announced up front: the limit has to hold while the body streams in.
    server.Get(R"(/stream/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::size_t total = std::stoul(req.matches[1]);
        // The lambda is mutable and keeps its own count in sent, starting at 0 for each request.
        // For 1025 bytes it writes four chunks of 256 and one of 1, and the next call ends the
        // stream.
        res.set_chunked_content_provider(
            "text/plain", [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                if (sent >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<std::size_t>(256, total - sent), 'y');
                sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            });
    });
    // Echoes what a POST carried: its content type, then its body.
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // The bar separates the two parts, so one string comparison checks both.
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Get("/held", [&gate](const httplib::Request&, httplib::Response& res) {
        gate.WaitOpen();
        res.set_content("late", "text/plain");
    });
}

/// A real server on an ephemeral loopback port, plain or TLS.
class LocalServer {
public:
    // Binding happens before the thread starts, so the port is known to Url as soon as the
    // constructor ends. The wait for is_running keeps a test from sending, or the destructor from
    // stopping, before the server listens.
    explicit LocalServer(std::unique_ptr<httplib::Server> server) : _server(std::move(server)) {
        InstallRoutes(*_server, gate);
        port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        while (!_server->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The gate opens first so that a held handler can return; otherwise the join could sit through
    // its ten-second wait. The join is required, because destroying a joinable std::thread ends
    // the program.
    ~LocalServer() {
        gate.Open();
        _server->stop();
        _thread.join();
    }
    std::string Url(const std::string& path, const std::string& scheme = "http",
                    const std::string& host = "127.0.0.1") const {
        return scheme + "://" + host + ":" + std::to_string(port) + path;
    }

    // Declared before _server, so it is destroyed after the server whose route refers to it.
    Gate gate;
    int port = -1;

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
};

/// A self-signed certificate for "localhost" written to a temporary folder, so the client can be
/// told to trust it and nothing else.
class LocalhostCertificate {
public:
    LocalhostCertificate() {
        // Process id and clock reading together keep parallel or repeated runs from sharing a
        // folder.
        dir = std::filesystem::temp_directory_path() /
              ("mirewick-http-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
        certFile = (dir / "cert.pem").string();
        keyFile = (dir / "key.pem").string();

        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        X509* cert = X509_new();
        // Version numbers count from zero here, so 2 means X.509 v3, the version that allows
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago, so a small clock difference does not make it "not yet valid",
        // until a day from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600 * 24);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        // Issuer equal to subject is what makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is passed as both issuer and subject, matching the self-signed setup.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Comes after all fields and extensions, because the signature covers them; a later change
        // would invalidate it.
        X509_sign(cert, key, EVP_sha256());

        FILE* f = std::fopen(certFile.c_str(), "w");
        PEM_write_X509(f, cert);
        std::fclose(f);
        f = std::fopen(keyFile.c_str(), "w");
        // No cipher or passphrase is given, so the key is stored unencrypted and the server can
        // load it unattended.
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(cert);
        // Freed separately, since the certificate took its own reference to the key.
        EVP_PKEY_free(key);
    }
    // Requests and servers get these files by path, so this object has to outlive them.
    ~LocalhostCertificate() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string certFile;
    std::string keyFile;
};

struct HttpRequestTest : ::testing::Test {
    LocalServer server{std::make_unique<httplib::Server>()};
};

}  // namespace

TEST_F(HttpRequestTest, SuccessfulGetGivesStatusAndBody) {
    HttpRequest request(server.Url("/hello"));
    const HttpResult& result = RunToEnd(request);
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hi");
    EXPECT_TRUE(result.error.empty());
}

TEST_F(HttpRequestTest, APostCarriesItsBodyAndContentType) {
    HttpRequest::Options options;
    // 30 characters of JSON, 3000 spaces and one two-byte UTF-8 character make 3032 bytes. The
    // echo shows that a longer body and non-ASCII bytes arrive unchanged.
    options.postBody = std::string(R"({"event":"Milestone_Progress"})") + std::string(3000, ' ') + "\xc3\xa9";
    HttpRequest request(server.Url("/echo"), options);
    const HttpResult& result = RunToEnd(request);
    EXPECT_TRUE(result.success) << result.error;
    // No content type was set in the options, so this also pins the default.
    EXPECT_EQ(result.body, "application/json|" + *options.postBody);

    // A GET to a POST-only path is refused by the server: the request really was a POST above.
    HttpRequest get(server.Url("/echo"));
    EXPECT_FALSE(RunToEnd(get).success);
    // Setting postBody is what selects a POST, even when it holds no bytes; the echo then ends
    // right after the bar.
    options.postBody = "";
    options.contentType = "text/plain";
    HttpRequest empty(server.Url("/echo"), options);
    EXPECT_EQ(RunToEnd(empty).body, "text/plain|");
}

TEST_F(HttpRequestTest, LocalhostByNameIsAllowedOverPlainHttp) {
    HttpRequest request(server.Url("/hello", "http", "localhost"));
    const HttpResult& result = RunToEnd(request);
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.body, "hi");
}

TEST_F(HttpRequestTest, ErrorStatusesAndRedirectsAreFailures) {
    struct Case {
        const char* path;
        long status;
    };
    // A redirect counts as a failure like any error status: the client reports the 302 itself and
    // does not go to the new address.
    for (const Case& c : {Case{"/fail", 500}, Case{"/nowhere", 404}, Case{"/moved", 302}}) {
        HttpRequest request(server.Url(c.path));
        const HttpResult& result = RunToEnd(request);
        EXPECT_FALSE(result.success) << c.path;
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_NE(result.error.find("HTTP status " + std::to_string(c.status)), std::string::npos)
            << result.error;
    }
}

TEST_F(HttpRequestTest, BodySizeLimitHoldsWithAndWithoutAnnouncedLength) {
    struct Case {
        const char* path;
        bool fits;
    };
    // The limit is inclusive: 1024 bytes fit and 1025 do not. The far larger sizes check that the
    // refusal does not depend on being only just over.
    const Case cases[] = {{"/bytes/1024", true},  {"/bytes/1025", false},  {"/bytes/65536", false},
                          {"/stream/1024", true}, {"/stream/1025", false}, {"/stream/70000", false}};
    for (const Case& c : cases) {
        HttpRequest request(server.Url(c.path), {.maxBodyBytes = 1024});
        const HttpResult& result = RunToEnd(request);
        EXPECT_EQ(result.success, c.fits) << c.path << ": " << result.error;
        if (c.fits) {
            EXPECT_EQ(result.body.size(), 1024u) << c.path;
        } else {
            // A body over the limit is dropped, not cut to size. For /stream/1025 the first 1024
            // bytes may already have arrived, yet none may be handed out.
            EXPECT_TRUE(result.body.empty()) << c.path;
            EXPECT_NE(result.error.find("longer than 1024 bytes"), std::string::npos) << result.error;
        }
    }
}

TEST_F(HttpRequestTest, PollDoesNotWaitForTheServer) {
    HttpRequest request(server.Url("/held"));
    // The server holds its answer until the gate opens, so every poll before that must come back
    // pending instead of blocking the frame.
    for (int i = 0; i < 50; ++i) {
        // ASSERT stops at the first poll that is not pending, as the rest would tell nothing more.
        ASSERT_EQ(request.Poll(), HttpRequest::State::Pending);
    }
    // Must come before RunToEnd, or the answer would wait for the gate's own ten-second cap.
    server.gate.Open();
    const HttpResult& result = RunToEnd(request);
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.body, "late");
}

TEST_F(HttpRequestTest, TotalTimeoutEndsARequestThatNeverAnswers) {
    // 0.2 s is well below the ten seconds the handler may wait, so the client's limit is what ends
    // the request. Status stays 0 because no answer came.
    HttpRequest request(server.Url("/held"), {.timeoutSeconds = 0.2});
    const HttpResult& result = RunToEnd(request);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
}

TEST(HttpRequestNetwork, ClosedPortIsAFailureWithAReason) {
    // A port that was free a moment ago and that nobody listens on.
    int port = 0;
    {
        // The port is left at zero in the bind, which asks the system for a free one, and
        // getsockname then reads it back. The socket never listens and is closed at the end of the
        // block.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        // The address holds the port in network byte order, so it is converted before it goes into
        // the text of the URL.
        port = ntohs(address.sin_port);
        ::close(probe);
    }
    HttpRequest request("http://127.0.0.1:" + std::to_string(port) + "/brindlepot/server-time.php");
    const HttpResult& result = RunToEnd(request);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpRequestSecurity, RefusedAddressesFailAtOnceWithoutNetwork) {
    struct Case {
        const char* url;
        const char* reason;
    };
    const Case cases[] = {
        {"http://example.com/brindlepot/server-time.php", "only allowed to loopback"},
        {"http://10.0.0.1/", "only allowed to loopback"},
        {"http://192.168.1.20:8088/", "only allowed to loopback"},
        {"http://0.0.0.0:8088/", "only allowed to loopback"},
        {"http://128.0.0.1/", "only allowed to loopback"},
        {"http://localhost.example.com/", "only allowed to loopback"},
        {"http://127.0.0.1.example.com/", "only allowed to loopback"},
        {"HTTP://example.com/", "only allowed to loopback"},
        {"ftp://127.0.0.1/", "unsupported scheme"},
        {"file:///etc/passwd", "Refused"},
        {"gopher://localhost/", "unsupported scheme"},
        {"not a url", "Refused"},
        {"", "Refused"},
    };
    for (const Case& c : cases) {
        HttpRequest request(c.url);
        // Checked before the first Poll, so the refusal must already happen in the constructor.
        EXPECT_TRUE(request.IsDone()) << c.url;
        EXPECT_EQ(request.Poll(), HttpRequest::State::Done) << c.url;
        EXPECT_FALSE(request.Result().success) << c.url;
        EXPECT_NE(request.Result().error.find(c.reason), std::string::npos)
            << c.url << ": " << request.Result().error;
    }
}

TEST(HttpRequestSecurity, LoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"localhost", true},      {"LocalHost", true},
        {"127.0.0.1", true},      {"127.255.255.254", true},
        {"127.1.2.3", true},      {"::1", true},
        {"[::1]", true},          {"0:0:0:0:0:0:0:1", true},
        {"128.0.0.1", false},     {"126.255.255.255", false},
        {"0.0.0.0", false},       {"::", false},
        {"[::2]", false},         {"localhost.", false},
        {"localhostx", false},    {"example.com", false},
        {"127.0.0.1.nip", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpRequest::IsLoopbackHost(c.host), c.loopback) << c.host;
    }
}

TEST(HttpRequestSecurity, HttpsVerifiesTheCertificateAndTheHostName) {
    // Declared before the server, so its files are removed only after the server is gone.
    LocalhostCertificate certificate;
    LocalServer tls{
        std::make_unique<httplib::SSLServer>(certificate.certFile.c_str(), certificate.keyFile.c_str())};

    {  // Not signed by anyone the system trusts.
        HttpRequest request(tls.Url("/hello", "https", "localhost"));
        const HttpResult& result = RunToEnd(request);
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.error.empty());
    }
    {  // Trusted, but issued for "localhost", not for the address asked.
        // Same trusted file as the next case, so only the host name can make the difference
        // between them.
        HttpRequest request(tls.Url("/hello", "https", "127.0.0.1"), {.caFile = certificate.certFile});
        const HttpResult& result = RunToEnd(request);
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.error.empty());
    }
    {  // Trusted and for the right name.
        // Success here shows that the two failures above came from verification and not from a
        // server that does not work.
        HttpRequest request(tls.Url("/hello", "https", "localhost"), {.caFile = certificate.certFile});
        const HttpResult& result = RunToEnd(request);
        EXPECT_TRUE(result.success) << result.error;
        EXPECT_EQ(result.body, "hi");
    }
}

TEST(HttpRequestLifetime, ReleasingAPendingRequestAbortsIt) {
    LocalServer server{std::make_unique<httplib::Server>()};
    {
        // The inner block destroys the request while the gate is still shut, so its destructor
        // runs with the answer still held back.
        HttpRequest request(server.Url("/held"));
        EXPECT_EQ(request.Poll(), HttpRequest::State::Pending);
    }
    server.gate.Open();
    // A fresh request after the aborted one shows that client and server both still work.
    HttpRequest next(server.Url("/hello"));
    EXPECT_TRUE(RunToEnd(next).success);
}
