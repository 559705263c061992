#include "time/WorldTimeGetter.h"

#include "engine/HttpRequest.h"
#include "engine/Log.h"

namespace Mirewick::World {

namespace {

// Enough of a bad answer to recognise it in the log, without flooding it.
std::string Excerpt(const std::string& text) {
    constexpr std::size_t kMax = 64;
    std::string shown = text.size() > kMax ? text.substr(0, kMax) + "..." : text;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return shown;
}

}  // namespace

std::string WorldTimeGetter::MakeServerUrl(const std::string& serverBaseUrl) {
    std::string base = serverBaseUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + SERVER_PATH;
}

WorldTimeGetter::WorldTimeGetter(const std::string& serverBaseUrl, double timeoutSeconds)
    : SERVER_URL(MakeServerUrl(serverBaseUrl)), _timeoutSeconds(timeoutSeconds) {}

Engine::Routine WorldTimeGetter::GetServerTime() {
    TxtCurrentDateFormat.clear();
    CurrentDate.reset();
    Engine::HttpRequest::Options options;
    options.maxBodyBytes = MAX_ANSWER_BYTES;
    options.timeoutSeconds = _timeoutSeconds;
    Engine::HttpRequest request(SERVER_URL, options);
    while (request.Poll() == Engine::HttpRequest::State::Pending) {
        co_await Engine::WaitNextFrame{};
    }
    const Engine::HttpResult& result = request.Result();
    if (!result.success) {
        Engine::Log::Warning("Server time not received: " + result.error);
        co_return;
    }
    const auto date = Engine::DateTime::Parse(result.body);
    if (!date) {
        Engine::Log::Warning("Server time not received: the answer from \"" + SERVER_URL +
                             "\" is not a date-time: \"" + Excerpt(result.body) + "\"");
        co_return;
    }
    TxtCurrentDateFormat = result.body;
    CurrentDate = date;
}

}  // namespace Mirewick::World
