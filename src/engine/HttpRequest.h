#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// What a finished request came to. `success` only for a completed transfer with a 2xx status
/// whose body fit the size limit; everything else (refused URL, network error, time-out, error
/// status, over-long body) is a failure with `error` saying what went wrong.
struct HttpResult {
    bool success = false;
    long status = 0;  // 0 when no HTTP answer arrived
    std::string body;
    std::string error;
};

/// One GET (or POST) request that runs beside the frame loop: constructing it starts nothing that blocks,
/// and `Poll()` (once per frame) moves the transfer on without waiting for the network.
///
/// Security: HTTPS always verifies the peer certificate and the host name. Plain HTTP is only
/// allowed towards loopback hosts (127.0.0.0/8, localhost, ::1), where a local service or a
/// test server runs; any other http:// address, or another scheme, is refused at once. Redirects
/// are not followed. Releasing the object aborts a transfer still under way.
class HttpRequest {
public:
    struct Options {
        /// Answers longer than this fail instead of growing without bound.
        std::size_t maxBodyBytes = 64 * 1024;
        /// Whole-request limit, connecting included.
        double timeoutSeconds = 10.0;
        /// PEM file of the certificate authorities to trust instead of the system's (a pinned
        /// private service, or a test server); empty: the system's store.
        std::string caFile{};
        /// When set, the request is a POST of this body (of `contentType`) instead of a GET.
        std::optional<std::string> postBody{};
        std::string contentType = "application/json";
    };

    enum class State { Pending, Done };

    explicit HttpRequest(std::string url);
    HttpRequest(std::string url, Options options);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Lets the transfer progress without blocking; `Done` once `Result()` is final.
    State Poll();
    bool IsDone() const { return _done; }
    /// The outcome; meaningful once `IsDone()`.
    const HttpResult& Result() const { return _result; }
    const std::string& Url() const { return _url; }

    /// Why a request to `url` would be refused at once (see above), or none when it may be made.
    /// Safe to call from any thread.
    static std::optional<std::string> Refusal(const std::string& url);
    /// True for "localhost", any 127.x.y.z address and ::1 (with or without brackets).
    static bool IsLoopbackHost(std::string_view host);

private:
    struct Transfer;
    void Fail(std::string error);
    void Finish(int curlCode);

    std::string _url;
    Options _options;
    std::unique_ptr<Transfer> _transfer;
    HttpResult _result;
    bool _done = false;
};

}  // namespace Engine
