#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Routine.h"
#include "engine/Settings.h"
#include "time/IRuntimeTimerController.h"
#include "time/WorldTimeGetter.h"

namespace Mirewick {
class ILoadingController;
}

namespace Mirewick::World {

/// The one clock every timer of the game reads.
///
/// It takes the start time of the run from the server-time service, so that setting the device
/// clock gains nothing, and from then on counts whole seconds of running time, raising
/// `OnOneSecondRuntime` once per second (at most once per frame: a long frame is paid out over
/// the following frames). When the app comes back from the background it asks the server again
/// and jumps forward by the time spent away; a server reading earlier than the count leaves the
/// count as it is, so the game's time never goes back within a run. Until the first answer arrives the
/// loading screen stays up and the connection prompt is offered after each failed attempt, and while an
/// answer is slow in coming (the answer is still taken when it arrives); attempts go on every
/// `REFRESH_CONECTION_AWAIT` seconds without limit.
///
/// Registers itself as `StaticInterface::RuntimeTimerController` when created.
class RuntimeTimerController : public Engine::Component, public IRuntimeTimerController {
public:
    static constexpr int REFRESH_CONECTION_AWAIT = 5;
    static constexpr int UPDATE_RUNTIME_TIMER = 1;
    static constexpr int HOURS_TO_SECOND = 3600;

    /// `serverBaseUrl`: the service's base address (`Engine::Settings::timeUrl`).
    explicit RuntimeTimerController(std::string serverBaseUrl = Engine::Settings{}.timeUrl);

    /// Points later requests at another service (takes effect at the next `Initialize`).
    void SetServerBaseUrl(std::string serverBaseUrl) { _serverBaseUrl = std::move(serverBaseUrl); }
    const std::string& ServerBaseUrl() const { return _serverBaseUrl; }
    /// Longest wait for one answer before the attempt counts as failed (takes effect at the next
    /// `Initialize`).
    void SetRequestTimeout(double seconds) { _requestTimeoutSeconds = seconds; }
    /// How long an answer may take before the connection prompt is offered while the request
    /// goes on (takes effect at the next `Initialize`).
    void SetSlowAnswerPrompt(double seconds) { _slowAnswerSeconds = seconds; }

    /// Joins the clock's channels, resets the count and starts fetching the first server time.
    void Initialize();
    /// True once the first server time has been received and read.
    bool IsSetupReady() const { return isSetupReady; }

    bool IsInitializeData() const override { return isInitializeData; }
    bool IsTimeSyncron() const override { return isTimeSyncron; }
    Engine::DateTime CurrentTime_DateTime() const override;
    std::int32_t CurrentRuntime_Second() const override { return totalRuntimeSeconds; }
    std::int32_t MaxIdleTimeInSecond() const override { return maxIdleTimeInHours * HOURS_TO_SECOND; }
    Engine::DateTime LastPlayerLoginBefore() const override { return lastPlayerLoginBefore; }

    /// Seconds accumulated towards the next tick.
    float PendingSeconds() const { return timerTime; }
    /// Server time at which this run's count started.
    Engine::DateTime PlayerStartLoginDate() const { return playerStartLoginDate; }

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

private:
    Engine::Routine GetPlayerStartLoginDate();
    Engine::Routine GetTimeFromServer();
    Engine::Routine RefreshConnectionPause();
    Engine::Routine GettingPlayerAFKTime();
    void StoreData(Engine::DateTime lastSaved, int maxIdleHours);
    /// Moves the count ahead (cheats, and the player data catching the clock up with the last
    /// save); a negative amount is refused, the clock never goes back.
    void AddRuntimeSecond(int seconds);
    /// Whole seconds as a count, held within the count's range.
    static std::int32_t ClampedCount(double seconds);
    void OnBackFromAFK();

    float timerTime = 0.0f;
    std::int32_t totalRuntimeSeconds = 0;
    std::int32_t maxIdleTimeInHours = 0;
    std::string stringCurrentServerTime;
    ILoadingController* loadingController = nullptr;
    std::unique_ptr<WorldTimeGetter> worldTimeGetter;
    Engine::DateTime playerStartLoginDate;
    Engine::DateTime lastPlayerLoginBefore;
    bool isInitializeData = false;
    bool isSetupReady = false;
    bool isTimeSyncron = false;
    Engine::WaitSeconds _waitRefreshConnection{0.0};

    std::string _serverBaseUrl;
    double _requestTimeoutSeconds = WorldTimeGetter::REQUEST_TIMEOUT_SECONDS;
    double _slowAnswerSeconds = WorldTimeGetter::SLOW_ANSWER_SECONDS;
    bool _initialized = false;
    Engine::Subscription _onSetData;
    Engine::Subscription _onAFK;
    Engine::Subscription _onBackFromAFK;
    Engine::Subscription _onAddRuntimeSecond;
};

}  // namespace Mirewick::World
