#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "engine/Routine.h"

namespace Mirewick::World {

/// Asks the server-time service for the current time, one request per `GetServerTime()` run.
///
/// The device clock can be set by hand, so the game takes its time from here. An answer only
/// counts when it is a date-time: anything else (no answer, an error status, an over-long body,
/// a body that does not read as a date-time) leaves `TxtCurrentDateFormat` empty and logs a
/// warning saying what went wrong, so the caller simply tries again. What the log quotes of a
/// bad answer is escaped: it comes from outside and need not even be UTF-8.
///
/// A slow service is waited for: a request that has gone unanswered for the slow-answer time
/// raises the slow-answer notice once (the clock then offers the connection prompt) and keeps
/// waiting up to the request time-out, so a service that always needs 20 seconds still gets the
/// game started. Giving up sooner would only start the same long wait again.
///
/// The console hears of an unreachable service once, naming the address, until an answer comes
/// (which it is told of too); every failed attempt is still written to the log file.
class WorldTimeGetter {
public:
    static constexpr const char* SERVER_PATH = "/brindlepot/server-time.php";
    /// A date-time is a couple of dozen characters; anything much longer is not one.
    static constexpr std::size_t MAX_ANSWER_BYTES = 1024;
    /// The longest wait for one answer, connecting included; only a connection that has gone
    /// dead takes this long.
    static constexpr double REQUEST_TIMEOUT_SECONDS = 60.0;
    /// How long an answer may take before the player is told that the connection is slow.
    static constexpr double SLOW_ANSWER_SECONDS = 10.0;
    /// How much of a bad answer the log quotes.
    static constexpr std::size_t ANSWER_EXCERPT_BYTES = 64;

    /// `serverBaseUrl`: scheme, host and optional port of the service (`Engine::Settings::timeUrl`).
    /// `timeoutSeconds`: the longest wait for one answer.
    explicit WorldTimeGetter(const std::string& serverBaseUrl,
                             double timeoutSeconds = REQUEST_TIMEOUT_SECONDS);

    /// `notice` runs once per request that is still unanswered after `seconds` of waiting (wall
    /// time, like the time-out); the request goes on.
    void SetSlowAnswerNotice(double seconds, std::function<void()> notice);

    /// One request; when it ends `TxtCurrentDateFormat` holds the answer or is empty.
    Engine::Routine GetServerTime();

    /// The full address asked.
    const std::string SERVER_URL;
    /// Text of the last answer; empty when the last request failed.
    std::string TxtCurrentDateFormat;
    /// The last answer read as a date-time; none when the last request failed.
    std::optional<Engine::DateTime> CurrentDate;

    /// The service's base address with the request path appended.
    static std::string MakeServerUrl(const std::string& serverBaseUrl);

private:
    /// Logs a failed attempt: the first of a run of failures reaches the console with the
    /// address asked, the repeats only the log file.
    void ReportFailure(const std::string& message);

    double _timeoutSeconds;
    int _failuresInARow = 0;
    double _slowAnswerSeconds = SLOW_ANSWER_SECONDS;
    std::function<void()> _slowAnswerNotice;
};

}  // namespace Mirewick::World
