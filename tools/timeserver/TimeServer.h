#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Mirewick::Tools {

/// The server-time service: answers GET /brindlepot/server-time.php with the current UTC time
/// as "yyyy-MM-dd HH:mm:ss" and 404 elsewhere. The game trusts this clock over the device's.
///
/// A clock function can be given (tests use a fixed one), and a fault can be injected so the
/// client's retry path can be exercised against a real server.
class TimeServer {
public:
    enum class Fault { None, Status500, Garbage, OversizedBody, Slow };

    static constexpr const char* PATH = "/brindlepot/server-time.php";

    TimeServer();
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    /// Seconds since the Unix epoch to report; the system clock by default.
    void SetClock(std::function<long long()> clock);
    /// Serve `fault` to the first `count` requests (negative: to all), then answer normally.
    void SetFault(Fault fault, int count = -1, int slowMilliseconds = 3000);

    /// Binds and serves on a background thread; port 0 picks a free one. Returns the bound port,
    /// or -1 when binding failed.
    int Start(const std::string& host, int port);
    /// Serves on the calling thread until `Stop` (the command-line tool's mode).
    bool Listen(const std::string& host, int port, const std::function<void(int)>& onBound);
    void Stop();

    int RequestCount() const { return _requests.load(); }
    static std::string FormatUtc(long long unixSeconds);

private:
    void Install();
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::function<long long()> _clock;
    std::atomic<int> _requests{0};
    std::atomic<int> _faultsLeft{0};
    Fault _fault = Fault::None;
    int _slowMs = 3000;
};

}  // namespace Mirewick::Tools
