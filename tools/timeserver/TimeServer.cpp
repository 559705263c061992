#include "TimeServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>

namespace Mirewick::Tools {

TimeServer::TimeServer() : _server(std::make_unique<httplib::Server>()) {
    _clock = [] {
        return (long long)std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    Install();
}

TimeServer::~TimeServer() { Stop(); }

void TimeServer::SetClock(std::function<long long()> clock) { _clock = std::move(clock); }

void TimeServer::SetFault(Fault fault, int count, int slowMilliseconds) {
    _fault = fault;
    _faultsLeft = count;
    _slowMs = slowMilliseconds;
}

std::string TimeServer::FormatUtc(long long unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

void TimeServer::Install() {
    _server->Get(PATH, [this](const httplib::Request&, httplib::Response& res) {
        ++_requests;
        Fault fault = Fault::None;
        int left = _faultsLeft.load();
        if (_fault != Fault::None && left != 0) {
            fault = _fault;
            if (left > 0) {
                --_faultsLeft;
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
            case Fault::OversizedBody:
                res.set_content(std::string(64 * 1024, '7'), "text/plain");
                return;
            case Fault::Slow:
                std::this_thread::sleep_for(std::chrono::milliseconds(_slowMs));
                break;
            case Fault::None:
                break;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(FormatUtc(_clock()), "text/plain");
    });
}

int TimeServer::Start(const std::string& host, int port) {
    int bound = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        return -1;
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

bool TimeServer::Listen(const std::string& host, int port, const std::function<void(int)>& onBound) {
    int bound = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        return false;
    }
    onBound(bound);
    return _server->listen_after_bind();
}

void TimeServer::Stop() {
    if (_server) {
        _server->stop();
    }
    if (_thread.joinable()) {
        _thread.join();
    }
}

}  // namespace Mirewick::Tools
