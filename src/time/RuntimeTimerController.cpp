#include "time/RuntimeTimerController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/ILoadingController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"

namespace Mirewick::World {

RuntimeTimerController::RuntimeTimerController(std::string serverBaseUrl)
    : _serverBaseUrl(std::move(serverBaseUrl)) {}

void RuntimeTimerController::OnCreate() {
    isTimeSyncron = false;
    StaticInterface::RuntimeTimerController = this;
}

void RuntimeTimerController::OnDestroy() {
    isTimeSyncron = false;
    if (StaticInterface::RuntimeTimerController == this) {
        StaticInterface::RuntimeTimerController = nullptr;
    }
}

void RuntimeTimerController::Initialize() {
    // A second start-up must not leave an earlier fetch running against a getter replaced below.
    StopAllRoutines();

    isInitializeData = false;
    isSetupReady = false;

    _onSetData = StaticEventsManager::SetTimeControllerData.Subscribe(
        [this](Engine::DateTime lastSaved, int maxIdleHours) { StoreData(lastSaved, maxIdleHours); });
    _onAFK = StaticEventsManager::OnPlayerAFK.Subscribe([this] { isTimeSyncron = false; });
    _onBackFromAFK = StaticEventsManager::OnPlayerBackFromAFK.Subscribe([this] { OnBackFromAFK(); });
    _onAddRuntimeSecond =
        StaticEventsManager::AddRuntimeSecond.Subscribe([this](int seconds) { AddRuntimeSecond(seconds); });

    timerTime = 0.0f;
    totalRuntimeSeconds = 0;
    worldTimeGetter = std::make_unique<WorldTimeGetter>(_serverBaseUrl, _requestTimeoutSeconds);
    worldTimeGetter->SetSlowAnswerNotice(_slowAnswerSeconds, [] {
        if (StaticEventsManager::ShowConnectionFailedPrompt) {
            StaticEventsManager::ShowConnectionFailedPrompt(true);
        }
    });
    loadingController = StaticInterface::LoadingController;
    _waitRefreshConnection = Engine::WaitSeconds{double(REFRESH_CONECTION_AWAIT)};
    _initialized = true;

    StartRoutine(GetPlayerStartLoginDate());
}

void RuntimeTimerController::OnUpdate(float dt) {
    if (!_initialized) {
        return;
    }
    timerTime += dt;
    if (timerTime >= float(UPDATE_RUNTIME_TIMER)) {
        totalRuntimeSeconds += UPDATE_RUNTIME_TIMER;
        StaticEventsManager::OnOneSecondRuntime.Invoke(totalRuntimeSeconds);
        timerTime -= float(UPDATE_RUNTIME_TIMER);
    }
}

Engine::DateTime RuntimeTimerController::CurrentTime_DateTime() const {
    return playerStartLoginDate.AddSeconds(double(totalRuntimeSeconds));
}

void RuntimeTimerController::AddRuntimeSecond(int seconds) {
    if (seconds < 0) {
        // Every timer measures against this count: moving it back would show finished work as
        // unfinished and pay again for time already paid.
        Engine::Log::Warning("The game clock does not go back: " + std::to_string(seconds) +
                             " runtime seconds refused");
        return;
    }
    totalRuntimeSeconds = ClampedCount(double(totalRuntimeSeconds) + double(seconds));
}

std::int32_t RuntimeTimerController::ClampedCount(double seconds) {
    constexpr double kMax = double(std::numeric_limits<std::int32_t>::max());
    constexpr double kMin = double(std::numeric_limits<std::int32_t>::min());
    return std::int32_t(std::clamp(seconds, kMin, kMax));
}

void RuntimeTimerController::StoreData(Engine::DateTime lastSaved, int maxIdleHours) {
    lastPlayerLoginBefore = lastSaved;
    maxIdleTimeInHours = maxIdleHours;
    isInitializeData = true;
}

void RuntimeTimerController::OnBackFromAFK() {
    if (!isSetupReady) {
        // The first fetch is still under way and will bring a fresh time by itself; measuring
        // the time away needs a start time to measure from.
        Engine::Log::Debug("Back from the background before the first server time; no resync needed");
        return;
    }
    StartRoutine(GettingPlayerAFKTime());
}

Engine::Routine RuntimeTimerController::GetPlayerStartLoginDate() {
    if (loadingController) {
        loadingController->ShowingLoading();
    }
    isTimeSyncron = false;
    stringCurrentServerTime.clear();

    co_await GetTimeFromServer();

    // The getter only hands over answers that read as a date-time.
    playerStartLoginDate = worldTimeGetter->CurrentDate.value_or(Engine::DateTime{});
    isSetupReady = true;
    isTimeSyncron = true;
    if (loadingController) {
        loadingController->CloseLoading();
    }
}

// The pause runs as a nested routine of its own: right after a nested routine ends, the
// scheduler's record of the awaiting routine still names the finished one until the next nested
// await replaces it, so a plain wait at this point would be looked up through a freed frame.
Engine::Routine RuntimeTimerController::RefreshConnectionPause() {
    co_await _waitRefreshConnection;
}

Engine::Routine RuntimeTimerController::GetTimeFromServer() {
    // Tries until an answer arrives: start-up cannot go on without a trusted time.
    while (true) {
        co_await worldTimeGetter->GetServerTime();
        if (!worldTimeGetter->TxtCurrentDateFormat.empty()) {
            break;
        }
        co_await RefreshConnectionPause();
        if (StaticEventsManager::ShowConnectionFailedPrompt) {
            StaticEventsManager::ShowConnectionFailedPrompt(true);
        }
    }
    if (StaticEventsManager::ShowConnectionFailedPrompt) {
        StaticEventsManager::ShowConnectionFailedPrompt(false);
    }
    stringCurrentServerTime = worldTimeGetter->TxtCurrentDateFormat;
}

Engine::Routine RuntimeTimerController::GettingPlayerAFKTime() {
    if (loadingController) {
        loadingController->ShowingLoading();
    }
    isTimeSyncron = false;
    stringCurrentServerTime.clear();

    co_await GetTimeFromServer();

    const Engine::DateTime serverNow = worldTimeGetter->CurrentDate.value_or(playerStartLoginDate);
    // Whole seconds, rounded down; kept within the count's range however far the clocks drift.
    const std::int32_t measured = ClampedCount(std::floor(serverNow.SecondsSince(playerStartLoginDate)));
    if (measured < totalRuntimeSeconds) {
        // The server reads earlier than this run has already counted (its clock was set back, or
        // the device's time service answered from a wrong clock). The count stays where it is:
        // what finished stays finished and nothing is paid twice once the server catches up.
        Engine::Log::Warning("The server time " + serverNow.ToIsoText() + " reads " +
                             std::to_string(totalRuntimeSeconds - measured) +
                             " s earlier than the game clock; the clock keeps its count");
    } else {
        totalRuntimeSeconds = measured;
    }
    isTimeSyncron = true;
    if (loadingController) {
        loadingController->CloseLoading();
    }
}

}  // namespace Mirewick::World
