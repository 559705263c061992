#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Mirewick::Tools {

/// The server-time service: answers GET /brindlepot/server-time.php with the current UTC time
/// as "yyyy-MM-dd HH:mm:ss" (no newline) and 404 elsewhere. The game trusts this clock over the
/// device's.
///
/// A clock function can be given (tests use a fixed or jumping one), and a fault can be injected
/// so the client's retry path can be exercised against a real server. Both may be changed while
/// the server runs.
class TimeServer {
public:
    /// `Garbage` is readable text that is not a date-time; `BinaryGarbage` holds control
    /// characters and bytes that are not UTF-8, as a broken proxy might send.
    enum class Fault { None, Status500, Garbage, BinaryGarbage, OversizedBody, Slow };

    static constexpr const char* PATH = "/brindlepot/server-time.php";

    TimeServer();
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    /// Seconds since the Unix epoch to report; the system clock by default.
    void SetClock(std::function<long long()> clock);
    /// Serve `fault` to the next `count` requests (negative: to all), then answer normally. A
    /// slow answer is the normal one, sent after `slowMilliseconds`.
    void SetFault(Fault fault, int count = -1, int slowMilliseconds = 3000);

    /// Binds and serves on a background thread; port 0 picks a free one. Returns the bound port,
    /// or -1 when binding or listening failed.
    int Start(const std::string& host, int port);
    /// Stops serving and waits for the serving thread; safe to call more than once.
    void Stop();
    /// True while the serving thread accepts connections.
    bool IsRunning() const;

    /// Requests received on the time path, faulty answers included.
    int RequestCount() const { return _requests.load(); }
    /// The answer text for this moment.
    static std::string FormatUtc(long long unixSeconds);

private:
    void Install();
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::atomic<bool> _serving{false};
    std::atomic<int> _requests{0};

    mutable std::mutex _mutex;  // guards the fields below against the serving threads
    std::function<long long()> _clock;
    Fault _fault = Fault::None;
    int _faultsLeft = 0;
    int _slowMs = 3000;
};

}  // namespace Mirewick::Tools
