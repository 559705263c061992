/*
 * Runs the cycle of a rewarded ad: start the service, load an ad, wait for a request, show it,
 * report the outcome and load the next. Requests arrive through hooks in `AdsStaticAction`, and
 * outcomes leave through the handlers installed there. The service answers through weak listeners
 * tied to `_life`. The ready flag links the two sides: a successful load sets it, and a new load
 * or a show clears it.
 */
#include "ads/GlimmerAds.h"

#include <algorithm>

#include "ads/AdsStaticHook.h"
#include "ads/IRewardedAdService.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {

using CallingHook = AdsStaticHook<GlimmerAds, void>;
using ReadyHook = AdsStaticHook<GlimmerAds, bool>;

}  // namespace

GlimmerAds::GlimmerAds(Authored authored)
    : _service(authored.service),
      _androidRewardID(std::move(authored.androidRewardID)),
      _iosRewardID(std::move(authored.iosRewardID)),
      _androidID(std::move(authored.androidID)),
      _iosID(std::move(authored.iosID)),
      _runningOnIos(authored.runningOnIos),
      _isTesting(authored.isTesting) {}

bool GlimmerAds::RunningOnIos() {
#if defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

void GlimmerAds::OnCreate() {
    Initialize();
}

// Resetting `_life` expires the listeners held by the service, so a late answer finds nobody. The
// hooks are removed only if they are still this component's, which leaves a successor's hooks in
// place.
void GlimmerAds::OnDestroy() {
    _life.reset();
    _loadRetry.Stop();
    CallingHook::ClearIfOwned(AdsStaticAction::OnCallingRewardAds, this);
    ReadyHook::ClearIfOwned(AdsStaticAction::IsRewardedAdsReady, this);
}

void GlimmerAds::Initialize() {
    _gameID = _runningOnIos ? _iosID : _androidID;
    if (_service == nullptr) {
        Engine::Log::Error("the rewarded ads have no advertising service");
    } else if (!_gameID.empty()) {
        // A service that is already running needs no second start, so the completion step is taken
        // directly and the first load begins at once.
        if (_service->IsInitialized()) {
            OnInitializationComplete();
        } else {
            _service->Initialize(_gameID, _isTesting, AsListener<IAdsInitializationListener>());
        }
    }
    // Installed even when there is no service or no game identifier, so that a request still
    // reaches `CallingRewardsAds` and gets its failure answer.
    AdsStaticAction::OnCallingRewardAds = CallingHook{this, [](GlimmerAds& ads) { ads.CallingRewardsAds(); }};
    AdsStaticAction::IsRewardedAdsReady =
        ReadyHook{this, [](GlimmerAds& ads) { return ads._isRewardedAdsReadyToShow; }};
}

void GlimmerAds::OnInitializationComplete() {
    Engine::Log::Info(INITIALIZATION_COMPLETE_MESSAGE);
    _isInitialized = true;
    LoadRewardAds();
}

void GlimmerAds::OnInitializationFailed(const std::string& message) {
    Engine::Log::Warning("the advertising service did not start: " + message);
    _isInitialized = false;
}

void GlimmerAds::LoadRewardAds() {
    // A retry still waiting is dropped; otherwise it would fire later, clear the ready flag of an
    // ad loaded meanwhile and request another.
    _loadRetry.Stop();
    _isRewardedAdsReadyToShow = false;
    _adRewardID = _runningOnIos ? _iosRewardID : _androidRewardID;
    if (_service != nullptr && _service->IsInitialized()) {
        _service->Load(_adRewardID, AsListener<IAdsLoadListener>());
        return;
    }
    CallRewardedAdsFailed();
}

void GlimmerAds::OnAdsAdLoaded(const std::string& placementId) {
    // An answer for another placement must not mark this one as ready.
    if (placementId != _adRewardID) {
        return;
    }
    _isRewardedAdsReadyToShow = true;
    // A success ends the run of failures, so the next failed load starts again from the shortest
    // wait.
    _nextRetrySeconds = FIRST_LOAD_RETRY_SECONDS;
}

void GlimmerAds::OnAdsFailedToLoad(const std::string& placementId, const std::string& message) {
    Engine::Log::Warning(std::string(NOT_LOADED_MESSAGE) + " (" + placementId + "): " + message);
    if (placementId == _adRewardID) {
        ScheduleLoadRetry();
    }
}

void GlimmerAds::ScheduleLoadRetry() {
    // While the component is inactive or disabled no retry is started, and the next wait is not
    // doubled either.
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The current wait is used before it is doubled, so failures in a row wait 15, 30, 60, 120 and
    // 240 seconds, and then 240 each time.
    const double wait = _nextRetrySeconds;
    _nextRetrySeconds = std::min(_nextRetrySeconds * 2.0, LONGEST_LOAD_RETRY_SECONDS);
    _loadRetry = StartRoutine(LoadAgainAfter(wait));
}

Engine::Routine GlimmerAds::LoadAgainAfter(double seconds) {
    co_await Engine::WaitSeconds{seconds};
    LoadRewardAds();
}

void GlimmerAds::CallingRewardsAds() {
    if (_isRewardedAdsReadyToShow && _service != nullptr) {
        ShowRewardAd();
        return;
    }
    Engine::Log::Warning("a rewarded ad was asked for while none is ready");
    CallRewardedAdsFailed();
}

void GlimmerAds::ShowRewardAd() {
    // Cleared before the service is called, so a second request during the ad is answered as a
    // failure instead of starting another show.
    _isRewardedAdsReadyToShow = false;
    _service->Show(_adRewardID, AsListener<IAdsShowListener>());
}

void GlimmerAds::OnAdsShowComplete(const std::string& placementId, ShowCompletionState state) {
    if (placementId != _adRewardID) {
        return;
    }
    // Only a completed ad reaches the reward handler; a skipped or unknown ending is reported as a
    // failure. The report goes out before the next load begins.
    switch (state) {
        case ShowCompletionState::COMPLETED:
            Engine::Log::Info(SUCCESS_SHOW_MESSAGE);
            CallRewardedAdsCompleted();
            break;
        case ShowCompletionState::SKIPPED:
            Engine::Log::Info(SKIP_SHOW_MESSAGE);
            CallRewardedAdsFailed();
            break;
        case ShowCompletionState::UNKNOWN:
            Engine::Log::Info(FAIL_SHOW_MESSAGE);
            CallRewardedAdsFailed();
            break;
    }
    LoadRewardAds();
}

// The local service uses up the loaded ad even when showing fails, so a new one has to be loaded
// here as well.
void GlimmerAds::OnAdsShowFailure(const std::string& placementId, const std::string& message) {
    Engine::Log::Warning(std::string(FAIL_SHOW_MESSAGE) + " (" + placementId + "): " + message);
    CallRewardedAdsFailed();
    LoadRewardAds();
}

void GlimmerAds::OnAdsShowStart(const std::string& /*placementId*/) {}

void GlimmerAds::OnAdsShowClick(const std::string& /*placementId*/) {}

void GlimmerAds::CallRewardedAdsFailed() {
    // A copy: the handler may install another while it runs.
    if (auto failed = AdsStaticAction::OnRewardedAdsFailed) {
        failed();
    }
}

void GlimmerAds::CallRewardedAdsCompleted() {
    // Copied for the same reason as the failure handler; with no handler installed the outcome is
    // dropped.
    if (auto completed = AdsStaticAction::OnRewardedAdsCompleted) {
        completed();
    }
}
