/*
 * Fetches one server time per run of a coroutine and hands it over through two public fields.
 * `GetServerTime` empties both, polls its request once per frame and fills them only when the body
 * reads as a date-time, so the caller looks at them after the routine has ended. The count of
 * failures in a row outlives the single request and decides which messages reach the console and
 * when a recovery is announced.
 */
#include "time/WorldTimeGetter.h"

#include <chrono>

#include "core/PrintableText.h"
#include "engine/HttpRequest.h"
#include "engine/Log.h"

namespace Mirewick::World {

std::string WorldTimeGetter::MakeServerUrl(const std::string& serverBaseUrl) {
    std::string base = serverBaseUrl;
    // `SERVER_PATH` starts with its own slash, so "host//" is cut to "host" before the two are
    // joined.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + SERVER_PATH;
}

WorldTimeGetter::WorldTimeGetter(const std::string& serverBaseUrl, double timeoutSeconds)
    : SERVER_URL(MakeServerUrl(serverBaseUrl)), _timeoutSeconds(timeoutSeconds) {}

void WorldTimeGetter::SetSlowAnswerNotice(double seconds, std::function<void()> notice) {
    _slowAnswerSeconds = seconds;
    _slowAnswerNotice = std::move(notice);
}

void WorldTimeGetter::ReportFailure(const std::string& message) {
    // The test sees the count before this failure is added: the first failure reads 0 and goes on
    // to the console, the second reads 1 and stays in the log file.
    if (_failuresInARow++ > 0) {
        Engine::Log::WriteQuietly(Engine::LogLevel::Warning, message);
        return;
    }
    // Most reasons name the address already; the console line must, whatever the reason.
    std::string consoleLine = message;
    if (consoleLine.find(SERVER_URL) == std::string::npos) {
        consoleLine += " (asked \"" + SERVER_URL + "\")";
    }
    Engine::Log::Warning(consoleLine + "; trying again until it answers (every attempt is in the log file)");
}

Engine::Routine WorldTimeGetter::GetServerTime() {
    // Emptied before the request so that each early `co_return` below leaves no time from a
    // previous run behind.
    TxtCurrentDateFormat.clear();
    CurrentDate.reset();
    Engine::HttpRequest::Options options;
    options.maxBodyBytes = MAX_ANSWER_BYTES;
    options.timeoutSeconds = _timeoutSeconds;
    Engine::HttpRequest request(SERVER_URL, options);

    using Clock = std::chrono::steady_clock;
    // The steady clock keeps this deadline in place when the device clock is changed. The cast is
    // needed because the wait is given in fractional seconds while the clock counts in its own
    // ticks.
    const Clock::time_point slowAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(_slowAnswerSeconds));
    bool noticed = false;
    while (request.Poll() == Engine::HttpRequest::State::Pending) {
        if (!noticed && _slowAnswerNotice && Clock::now() >= slowAt) {
            noticed = true;
            const std::string message =
                "Server time: no answer from \"" + SERVER_URL + "\" yet; still waiting";
            // Slowness is not counted as a failure, so a request that first is slow and then fails
            // can still put its failure on the console.
            if (_failuresInARow == 0) {
                Engine::Log::Warning(message);
            } else {
                Engine::Log::WriteQuietly(Engine::LogLevel::Warning, message);
            }
            _slowAnswerNotice();
        }
        co_await Engine::WaitNextFrame{};
    }
    const Engine::HttpResult& result = request.Result();
    if (!result.success) {
        ReportFailure("Server time not received: " + PrintableText::Escape(result.error));
        co_return;
    }
    const auto date = Engine::DateTime::Parse(result.body);
    if (!date) {
        ReportFailure("Server time not received: the answer from \"" + SERVER_URL +
                      "\" is not a date-time: \"" +
                      PrintableText::Excerpt(result.body, ANSWER_EXCERPT_BYTES) + "\"");
        co_return;
    }
    if (_failuresInARow > 0) {
        Engine::Log::Info("Server time received from \"" + SERVER_URL + "\" after " +
                          std::to_string(_failuresInARow) + " failed attempt" +
                          (_failuresInARow == 1 ? "" : "s"));
        // Reset only after the message has used the count; from here the next failure is again the
        // first of its run.
        _failuresInARow = 0;
    }
    // Both fields are set together after the last early return, so the text and the parsed date
    // belong to the same answer.
    TxtCurrentDateFormat = result.body;
    CurrentDate = date;
}

}  // namespace Mirewick::World
