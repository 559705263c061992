#include "TimeServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>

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
            if (_fault != Fault::None && _faultsLeft != 0) {
                fault = _fault;
                slowMs = _slowMs;
                if (_faultsLeft > 0) {
                    --_faultsLeft;
                }
            }
        }
        switch (fault) {
            case Fault::Status500:
                res.status = 500;
                res.set_content("internal error", "text/plain");
                return;
            case Fault::Garbage:
                res.set_content("the pond is frozen", "text/plain");
                return;
            case Fault::BinaryGarbage:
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
                break;
            case Fault::None:
                break;
        }
        long long now = 0;
        {
            std::lock_guard lock(_mutex);
            now = _clock();
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(FormatUtc(now), "text/plain; charset=utf-8");
    });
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
