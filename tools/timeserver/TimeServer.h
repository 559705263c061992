#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Mirewick::Tools {

/// The server-time service: answers GET /brindlepot/server-time.php with the current UTC time
/// as "yyyy-MM-dd HH:mm:ss" (no newline) and 404 elsewhere. The game trusts this clock over the
/// device's.
///
/// It also collects the game's analytics events: POST /brindlepot/collect with one event as a
/// JSON object (`{"event": "Milestone_Progress", "params": {"Milestone_Progression": "Milestone
/// Level 1"}, ...}`, at most `MAX_EVENT_BYTES`) answers 204 and keeps the event, one compact JSON
/// line each, in memory and in the collect file when one is set; anything else posted there
/// answers 400 and is not kept.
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
    static constexpr const char* COLLECT_PATH = "/brindlepot/collect";
    static constexpr std::size_t MAX_EVENT_BYTES = 16 * 1024;
    /// Events kept in memory; the file keeps them all.
    static constexpr std::size_t MAX_KEPT_EVENTS = 10000;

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

    /// Appends every collected event to `path` as well, one JSON line each; false when the file
    /// cannot be opened for appending.
    bool SetCollectFile(const std::string& path);
    /// The events collected so far, oldest first, as compact JSON lines.
    std::vector<std::string> CollectedEvents() const;
    /// Why a posted body is not an event, or none when it is one (then `line` is its compact form).
    static std::optional<std::string> CheckEvent(const std::string& body, std::string& line);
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
    std::vector<std::string> _collected;
    std::string _collectFile;
};

}  // namespace Mirewick::Tools
