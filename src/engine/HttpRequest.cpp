/*
 * Runs one HTTP transfer without blocking, on a libcurl multi handle that holds a single easy
 * handle. The constructor checks the URL, sets every option and queues the transfer; each Poll
 * then moves it forward until Finish or Fail stores the result. Both endings set _done and free
 * the transfer, so _transfer may only be used while _done is false. Errors are reported through
 * the result, including those found in the constructor.
 */
#include "engine/HttpRequest.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace Engine {

namespace {

// libcurl's global setup must come before its other use and run once, even if requests are first
// made on several threads.
void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The cast matters because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// Scheme and host of `url` as libcurl itself reads them, so the check and the transfer agree.
bool SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& error) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        error = "out of memory";
        return false;
    }
    bool ok = false;
    // The flag lets unknown schemes through the parser, so that Refusal can name the scheme in its
    // message.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        error = "not a valid URL";
    } else {
        char* s = nullptr;
        char* h = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &h, 0) == CURLUE_OK) {
            scheme = s;
            host = h;
            ok = true;
        } else {
            error = "URL without scheme or host";
        }
        // Either pointer may still be null here, which curl_free accepts.
        curl_free(s);
        curl_free(h);
    }
    curl_url_cleanup(parsed);
    return ok;
}

}  // namespace

/// The libcurl handles of one transfer and what it has received so far.
struct HttpRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    std::size_t maxBody = 0;
    bool tooLong = false;

    // The easy handle must leave the multi handle before either is cleaned up. The header list
    // goes last, because libcurl does not copy it and the easy handle points to it.
    ~Transfer() {
        if (multi && easy) {
            curl_multi_remove_handle(multi, easy);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
        if (multi) {
            curl_multi_cleanup(multi);
        }
        curl_slist_free_all(headers);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        // Tested before appending, so the body never grows past maxBody; a body of exactly that
        // size is accepted.
        if (self->body.size() + length > self->maxBody) {
            self->tooLong = true;
            return 0;  // anything short of `length` aborts the transfer
        }
        self->body.append(data, length);
        return length;
    }
};

bool HttpRequest::IsLoopbackHost(std::string_view host) {
    if (EqualsIgnoreCase(host, "localhost")) {
        return true;
    }
    // An IPv6 host in a URL comes in brackets, which inet_pton does not accept.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

HttpRequest::HttpRequest(std::string url) : HttpRequest(std::move(url), Options{}) {}

// Returns the reason a URL is turned down, or nothing when it may be requested. HTTPS passes for
// every host, plain HTTP just for loopback.
std::optional<std::string> HttpRequest::Refusal(const std::string& url) {
    std::string scheme, host, error;
    if (!SplitUrl(url, scheme, host, error)) {
        return "Refused \"" + url + "\": " + error;
    }
    if (scheme == "http") {
        if (!IsLoopbackHost(host)) {
            return "Refused \"" + url + "\": plain HTTP is only allowed to loopback hosts; use https://";
        }
    } else if (scheme != "https") {
        return "Refused \"" + url + "\": unsupported scheme \"" + scheme + "\"";
    }
    return std::nullopt;
}

HttpRequest::HttpRequest(std::string url, Options options) : _url(std::move(url)), _options(options) {
    if (auto refusal = Refusal(_url)) {
        Fail(std::move(*refusal));
        return;
    }
    std::string scheme, host, error;
    // The result needs no check, since Refusal has already split the same URL successfully.
    SplitUrl(_url, scheme, host, error);
    const bool loopback = IsLoopbackHost(host);

    EnsureCurlReady();
    _transfer = std::make_unique<Transfer>();
    Transfer& t = *_transfer;
    t.maxBody = _options.maxBodyBytes;
    t.multi = curl_multi_init();
    t.easy = curl_easy_init();
    if (!t.multi || !t.easy) {
        Fail("Could not start a request to \"" + _url + "\"");
        return;
    }
    // libcurl takes a timeout of 0 as no limit, so a very short one such as 0.0004 seconds is
    // raised to 1 millisecond.
    const long timeoutMs = std::max(1L, long(_options.timeoutSeconds * 1000.0));
    curl_easy_setopt(t.easy, CURLOPT_URL, _url.c_str());
    if (_options.postBody) {
        // The size has to be set before the body is copied: libcurl then copies that many bytes
        // instead of stopping at the first zero byte.
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(_options.postBody->size()));
        curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, _options.postBody->c_str());
        const std::string type = "Content-Type: " + _options.contentType;
        t.headers = curl_slist_append(t.headers, type.c_str());
        // No "Expect: 100-continue" round trip for a small body.
        t.headers = curl_slist_append(t.headers, "Expect:");
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    } else {
        curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect could lead to a URL that Refusal has not checked, so it is not followed and a 3xx
    // answer ends as a failure in Finish.
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    // Ends the transfer early when the server announces a larger size; OnBody covers answers that
    // do not announce one.
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(_options.maxBodyBytes));
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Mirewick/0.1");
    if (!_options.caFile.empty()) {
        curl_easy_setopt(t.easy, CURLOPT_CAINFO, _options.caFile.c_str());
        // Clears the default certificate directory, so that the given file is the source of
        // trusted authorities.
        curl_easy_setopt(t.easy, CURLOPT_CAPATH, nullptr);
    }
    if (loopback) {
        // A proxy from the environment must not carry a request meant for this very machine.
        curl_easy_setopt(t.easy, CURLOPT_PROXY, "");
    }
    if (curl_multi_add_handle(t.multi, t.easy) != CURLM_OK) {
        Fail("Could not start a request to \"" + _url + "\"");
    }
}

HttpRequest::~HttpRequest() = default;

// Leaves status and body as they are, so a caller can still read them after an HTTP error. Freeing
// the transfer ends any reference to it, so callers must return right after.
void HttpRequest::Fail(std::string error) {
    _result.success = false;
    _result.error = std::move(error);
    _done = true;
    _transfer.reset();
}

// Meant to be called repeatedly: each call does the work that is ready and returns. Once done,
// further calls change nothing.
HttpRequest::State HttpRequest::Poll() {
    if (_done) {
        return State::Done;
    }
    int running = 0;
    const CURLMcode code = curl_multi_perform(_transfer->multi, &running);
    if (code != CURLM_OK) {
        Fail("Request to \"" + _url + "\" failed: " + curl_multi_strerror(code));
        return State::Done;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_transfer->multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == _transfer->easy) {
            Finish(int(message->data.result));
            // Finish has freed the multi handle, so the loop must not ask it for another message.
            break;
        }
    }
    return _done ? State::Done : State::Pending;
}

void HttpRequest::Finish(int curlCode) {
    Transfer& t = *_transfer;
    const auto code = CURLcode(curlCode);
    long status = 0;
    // Read while the easy handle still exists; it stays 0 when no response arrived.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    _result.status = status;
    // Comes before the general error check, because an abort by OnBody would otherwise be reported
    // as a plain write error.
    if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        Fail("Answer from \"" + _url + "\" is longer than " + std::to_string(_options.maxBodyBytes) +
             " bytes");
        return;
    }
    if (code != CURLE_OK) {
        // Prefers libcurl's detailed message and falls back to the general one when the buffer is
        // empty. The copy is needed because Fail frees the buffer.
        std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        Fail("Request to \"" + _url + "\" failed: " + detail);
        return;
    }
    // Moved out before the status check, so the body of an error answer such as a 404 is kept.
    _result.body = std::move(t.body);
    if (status < 200 || status > 299) {
        Fail("Request to \"" + _url + "\" answered with HTTP status " + std::to_string(status));
        return;
    }
    _result.success = true;
    _done = true;
    _transfer.reset();
}

}  // namespace Engine
