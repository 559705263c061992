/*
 * Answers HTTP requests for the current time and takes in posted JSON events, in handlers that run
 * on the library's threads. The handlers are registered once at construction; Start then binds a
 * port and gives the listening loop a thread of its own. The clock, the pending fault and the
 * collected events sit behind one mutex, so the setters can change them between requests while the
 * server runs. Stop ends the loop and joins its thread, and the destructor calls it because the
 * handlers hold a pointer to this object.
 */
#include "TimeServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/DateTime.h"

namespace Mirewick::Tools {

TimeServer::TimeServer() : _server(std::make_unique<httplib::Server>()) {
    _clock = [] {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
    };
    // The library's default also sets SO_REUSEPORT, which lets a second instance bind the same
    // port and quietly take half of the requests. Address reuse alone still allows a quick
    // restart on a port whose old connections are winding down.
    _server->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    Install();
}

TimeServer::~TimeServer() {
    Stop();
}

void TimeServer::SetClock(std::function<long long()> clock) {
    std::lock_guard lock(_mutex);
    _clock = std::move(clock);
}

void TimeServer::SetFault(Fault fault, int count, int slowMilliseconds) {
    // All three fields change under one lock, so a request never pairs a new fault with an old
    // count or delay.
    std::lock_guard lock(_mutex);
    _fault = fault;
    _faultsLeft = count;
    _slowMs = slowMilliseconds;
}

std::string TimeServer::FormatUtc(long long unixSeconds) {
    // The client reads this with the same date-time code, so both sides agree on the format.
    return Engine::DateTime::FromUnixSeconds(std::int64_t(unixSeconds)).ToIsoText();
}

void TimeServer::Install() {
    _server->Get(PATH, [this](const httplib::Request&, httplib::Response& res) {
        ++_requests;
        Fault fault = Fault::None;
        int slowMs = 0;
        {
            std::lock_guard lock(_mutex);
            // A count of 2 goes 2, 1, 0 over two requests, and the third is answered normally
            // although _fault is still set. A negative count is never decremented, so the fault
            // stays until the next SetFault.
            if (_fault != Fault::None && _faultsLeft != 0) {
                fault = _fault;
                slowMs = _slowMs;
                if (_faultsLeft > 0) {
                    --_faultsLeft;
                }
            }
        }
        // The lock is already released here, so a slow answer does not hold up other requests or
        // the setters while it sleeps.
        switch (fault) {
            case Fault::Status500:
                res.status = 500;
                res.set_content("internal error", "text/plain");
                return;
            case Fault::Garbage:
                res.set_content("the pond is frozen", "text/plain");
                return;
            case Fault::BinaryGarbage:
                // The zero byte is added as a single char because a std::string built from a
                // literal ends at the first zero, which would drop it and the text after it.
                res.set_content(std::string("\xFF\xFE"
                                            "pond\x1B[2J\r\n\x80") +
                                    '\0' + "end",
                                "application/octet-stream");
                return;
            case Fault::OversizedBody:
                res.set_content(std::string(64 * 1024, '7'), "text/plain");
                return;
            case Fault::Slow:
                std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
                // Goes on to the normal answer, so the clock is read after the delay and the
                // reported time is that of sending.
                break;
            case Fault::None:
                break;
        }
        long long now = 0;
        {
            std::lock_guard lock(_mutex);
            // The clock runs with _mutex held, so a clock function must not call back into a
            // method that takes the lock, such as SetClock or SetFault.
            now = _clock();
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(FormatUtc(now), "text/plain; charset=utf-8");
    });

    _server->Post(COLLECT_PATH, [this](const httplib::Request& req, httplib::Response& res) {
        std::string line;
        if (auto problem = CheckEvent(req.body, line)) {
            res.status = 400;
            res.set_content(*problem + "\n", "text/plain; charset=utf-8");
            return;
        }
        // One lock covers both the list and the file, so events arriving together keep the same
        // order in both and their lines never mix.
        std::lock_guard lock(_mutex);
        if (_collected.size() < MAX_KEPT_EVENTS) {
            _collected.push_back(line);
        }
        if (!_collectFile.empty()) {
            std::ofstream(_collectFile, std::ios::app) << line << '\n';
        }
        res.status = 204;
    });
}

std::optional<std::string> TimeServer::CheckEvent(const std::string& body, std::string& line) {
    if (body.size() > MAX_EVENT_BYTES) {
        return "an event is at most " + std::to_string(MAX_EVENT_BYTES) + " bytes";
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into an ordinary refusal.
    const nlohmann::json event = nlohmann::json::parse(body, nullptr, false);
    if (event.is_discarded() || !event.is_object()) {
        return std::string("an event is a JSON object");
    }
    auto name = event.find("event");
    if (name == event.end() || !name->is_string() || name->get<std::string>().empty()) {
        return std::string("an event has a non-empty \"event\" name");
    }
    // An event without "params" is accepted, but one with "params": null is refused, since null is
    // not an object.
    if (auto params = event.find("params"); params != event.end()) {
        if (!params->is_object()) {
            return std::string("\"params\" is an object");
        }
        for (const auto& [key, value] : params->items()) {
            if (!value.is_string()) {
                return "parameter \"" + key + "\" is not a text";
            }
        }
    }
    // Set only on success. Without an indent the dump has no line breaks, and those inside strings
    // are escaped, so one event always fills exactly one line.
    line = event.dump();
    return std::nullopt;
}

bool TimeServer::SetCollectFile(const std::string& path) {
    // Opening in append mode keeps what the file already holds and creates it if absent. On
    // failure the earlier collect file stays in use.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
        return false;
    }
    std::lock_guard lock(_mutex);
    _collectFile = path;
    return true;
}

std::vector<std::string> TimeServer::CollectedEvents() const {
    std::lock_guard lock(_mutex);
    return _collected;
}

int TimeServer::Start(const std::string& host, int port) {
    if (_thread.joinable()) {
        return -1;  // already serving
    }
    const int bound =
        port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        return -1;
    }
    // Set before the thread starts, or the wait loop below could see false and take a starting
    // server for a failed one.
    _serving = true;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _serving = false;
    });
    // Requests sent right after Start must find the server accepting.
    while (!_server->is_running() && _serving) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!_serving) {
        // Joining leaves _thread empty, so a later Start is not turned away as already serving.
        _thread.join();
        return -1;
    }
    return bound;
}

void TimeServer::Stop() {
    if (_server) {
        _server->stop();
    }
    if (_thread.joinable()) {
        _thread.join();
    }
}

bool TimeServer::IsRunning() const {
    return _serving && _server->is_running();
}

}  // namespace Mirewick::Tools
