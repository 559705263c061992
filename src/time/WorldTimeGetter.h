#pragma once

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
/// warning saying what went wrong, so the caller simply tries again.
class WorldTimeGetter {
public:
    static constexpr const char* SERVER_PATH = "/brindlepot/server-time.php";
    /// A date-time is a couple of dozen characters; anything much longer is not one.
    static constexpr std::size_t MAX_ANSWER_BYTES = 1024;
    static constexpr double REQUEST_TIMEOUT_SECONDS = 10.0;

    /// `serverBaseUrl`: scheme, host and optional port of the service (`Engine::Settings::timeUrl`).
    /// `timeoutSeconds`: the longest wait for one answer.
    explicit WorldTimeGetter(const std::string& serverBaseUrl,
                             double timeoutSeconds = REQUEST_TIMEOUT_SECONDS);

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
    double _timeoutSeconds;
};

}  // namespace Mirewick::World
