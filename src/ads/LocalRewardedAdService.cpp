/*
 * Plays the part of an advertising network with a built-in clip and an overlay panel.
 * Initialising, loading and failed shows are answered by routines after a short wait, and the
 * chosen behaviour can force a failure or a skip at a given stage. A load records its placement,
 * and a show uses that record up, so each show needs a load before it. During a show `PlayAd`
 * follows the clip, while the close button or a forced skip ends it through `EndShow`, which tells
 * the listener the result.
 */
#include "ads/LocalRewardedAdService.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/RewardedAdClip.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiPixelImage.h"
#include "engine/ui/UiText.h"

namespace {

// Accepts exactly seven decimal digits: "1234567" passes, "123456" and "12345a7" do not. The
// character is taken as unsigned because `std::isdigit` is undefined for negative values.
bool IsGameId(const std::string& id) {
    return id.size() == 7 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// The match is exact, including case: "skip" is known, "Skip" gives none, and the caller decides
// what to do then.
std::optional<LocalRewardedAdService::Behaviour> LocalRewardedAdService::ParseBehaviour(
    std::string_view name) {
    if (name == "normal") {
        return Behaviour::Normal;
    }
    if (name == "skip") {
        return Behaviour::Skip;
    }
    if (name == "fail-init") {
        return Behaviour::FailInit;
    }
    if (name == "fail-load") {
        return Behaviour::FailLoad;
    }
    if (name == "fail-show") {
        return Behaviour::FailShow;
    }
    return std::nullopt;
}

LocalRewardedAdService::LocalRewardedAdService(Authored authored)
    : _behaviour(authored.behaviour),
      _placements(std::move(authored.placements)),
      _widgets(authored.widgets) {}

void LocalRewardedAdService::OnCreate() {
    // A player already on the object is reused, and one is added only when there is none.
    _player = Object().GetComponent<Engine::VideoPlayer>();
    if (_player == nullptr) {
        _player = &Object().AddComponent<Engine::VideoPlayer>();
    }
    if (_widgets.picture) {
        _widgets.picture->SetImage(&_player->TargetTexture());
        _subscriptions.push_back(
            _widgets.picture->PointerUp.Subscribe([this](const Engine::UiPointerEvent& e) {
                // A tap counts only when the pointer is released inside the picture while an ad is
                // showing.
                if (e.inside && _showing) {
                    if (auto listener = _showListener.lock()) {
                        listener->OnAdsShowClick(_showingPlacement);
                    }
                }
            }));
    }
    if (_widgets.closeButton) {
        _subscriptions.push_back(_widgets.closeButton->OnClick.Subscribe([this] { CloseAd(); }));
    }
    // The overlay stays hidden until `StartShow` opens it.
    SetPanelActive(false);
}

void LocalRewardedAdService::OnDestroy() {
    // The handlers capture `this`, so they are dropped before the component goes.
    _subscriptions.clear();
    _playing.Stop();
}

bool LocalRewardedAdService::KnowsPlacement(const std::string& placementId) const {
    return std::find(_placements.begin(), _placements.end(), placementId) != _placements.end();
}

void LocalRewardedAdService::Initialize(const std::string& gameId, bool testMode,
                                        std::weak_ptr<IAdsInitializationListener> listener) {
    // Affects only which tag `StartShow` puts on the ad; loading and showing work the same in both
    // modes.
    _testMode = testMode;
    StartRoutine(AnswerInitialize(gameId, std::move(listener)));
}

// The identifier is taken by value because the routine resumes after the caller's string may be
// gone. The same holds for the other answering routines.
Engine::Routine LocalRewardedAdService::AnswerInitialize(std::string gameId,
                                                         std::weak_ptr<IAdsInitializationListener> listener) {
    co_await Engine::WaitSeconds{INITIALIZE_SECONDS};
    std::string failure;
    if (_behaviour == Behaviour::FailInit) {
        failure = "the ad service is set to fail to start";
    } else if (!IsGameId(gameId)) {
        failure = "\"" + gameId + "\" is not a game identifier of 7 digits";
    }
    // Set before the listener is told, because `GlimmerAds` asks `IsInitialized()` and requests
    // its first load from inside that callback. It is also set when the listener has gone.
    _initialized = failure.empty();
    if (auto l = listener.lock()) {
        if (_initialized) {
            l->OnInitializationComplete();
        } else {
            l->OnInitializationFailed(failure);
        }
    }
}

void LocalRewardedAdService::Load(const std::string& placementId, std::weak_ptr<IAdsLoadListener> listener) {
    StartRoutine(AnswerLoad(placementId, std::move(listener)));
}

Engine::Routine LocalRewardedAdService::AnswerLoad(std::string placementId,
                                                   std::weak_ptr<IAdsLoadListener> listener) {
    co_await Engine::WaitSeconds{LOAD_SECONDS};
    std::string failure;
    // Judged after the wait, so a load requested while the service is still starting succeeds if
    // the start has finished by then.
    if (!_initialized) {
        failure = "the ad service is not initialised";
    } else if (!KnowsPlacement(placementId)) {
        failure = "no placement named \"" + placementId + "\"";
    } else if (_behaviour == Behaviour::FailLoad) {
        failure = "the ad service is set to have no ad to load";
    }
    if (failure.empty()) {
        // Recorded even if the listener has gone, so a later show of this placement can still use
        // the ad.
        _loaded.insert(placementId);
    }
    if (auto l = listener.lock()) {
        if (failure.empty()) {
            l->OnAdsAdLoaded(placementId);
        } else {
            l->OnAdsFailedToLoad(placementId, failure);
        }
    }
}

void LocalRewardedAdService::Show(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener) {
    std::string failure;
    // The first reason that applies is the one reported. A request made during another ad fails
    // without disturbing the ad on screen.
    if (!_initialized || _player == nullptr) {
        failure = "the ad service is not initialised";
    } else if (_showing) {
        failure = "another ad is showing";
    } else if (_loaded.count(placementId) == 0) {
        failure = "no ad is loaded for \"" + placementId + "\"";
    } else if (_behaviour == Behaviour::FailShow) {
        failure = "the ad service is set to fail to show";
    }
    // Shown or not, a loaded ad is used up.
    _loaded.erase(placementId);
    if (!failure.empty()) {
        StartRoutine(AnswerShowFailure(placementId, failure, std::move(listener)));
        return;
    }
    StartShow(placementId, std::move(listener));
}

Engine::Routine LocalRewardedAdService::AnswerShowFailure(std::string placementId, std::string message,
                                                          std::weak_ptr<IAdsShowListener> listener) {
    co_await Engine::WaitSeconds{SHOW_ANSWER_SECONDS};
    if (auto l = listener.lock()) {
        l->OnAdsShowFailure(placementId, message);
    }
}

void LocalRewardedAdService::StartShow(const std::string& placementId,
                                       std::weak_ptr<IAdsShowListener> listener) {
    // The show's state is filled in before the panel opens and the listener is called, since the
    // tap and close handlers rely on it.
    _showing = true;
    _clipEnded = false;
    _showingPlacement = placementId;
    _showListener = std::move(listener);
    if (_widgets.adTagText) {
        _widgets.adTagText->SetText(Mirewick::Tr(_testMode ? TEST_AD_TAG : AD_TAG));
    }
    _player->ReleaseTargetTexture();
    _player->SetClip(&RewardedAdClip::Clip());
    SetPanelActive(true);
    // Playback must begin before `PlayAd` runs: its loop ends as soon as the player is not
    // playing, and the clip would then count as watched.
    _player->Play();
    _playing = StartRoutine(PlayAd());
    if (auto l = _showListener.lock()) {
        l->OnAdsShowStart(placementId);
    }
}

Engine::Routine LocalRewardedAdService::PlayAd() {
    if (_behaviour == Behaviour::Skip) {
        // The viewer swipes the ad away before it ends.
        co_await Engine::WaitSeconds{SHOW_ANSWER_SECONDS};
        EndShow(IAdsShowListener::ShowCompletionState::SKIPPED);
        co_return;
    }
    const double length = RewardedAdClip::LENGTH;
    while (_player->IsPlaying() && _player->Time() < length) {
        if (_widgets.countdownText) {
            // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; the lower bound keeps the
            // countdown from showing 0.
            const int left = std::max(1, int(std::ceil(length - _player->Time())));
            _widgets.countdownText->SetText(Mirewick::Tr(REWARD_IN_MSG) + std::to_string(left));
        }
        co_await Engine::WaitNextFrame{};
    }
    // From here on closing the ad earns the reward. Nothing is reported yet: the panel stays open
    // until the player closes it.
    _clipEnded = true;
    if (_widgets.countdownText) {
        _widgets.countdownText->SetText(Mirewick::Tr(REWARD_EARNED_MSG));
    }
}

void LocalRewardedAdService::CloseAd() {
    // A close without a running ad does nothing, so a second press cannot report the same show
    // twice.
    if (!_showing) {
        return;
    }
    EndShow(_clipEnded ? IAdsShowListener::ShowCompletionState::COMPLETED
                       : IAdsShowListener::ShowCompletionState::SKIPPED);
}

void LocalRewardedAdService::EndShow(IAdsShowListener::ShowCompletionState state) {
    // The show is fully wound down before the listener hears of it, so a request made from its
    // callback does not meet an ad that still counts as showing.
    _showing = false;
    _playing.Stop();
    _player->Stop();
    SetPanelActive(false);
    // The placement and the listener are moved out first, so that clearing them cannot wipe the
    // values of a new show started from the callback.
    const std::string placement = std::exchange(_showingPlacement, {});
    if (auto l = std::exchange(_showListener, {}).lock()) {
        l->OnAdsShowComplete(placement, state);
    }
}

void LocalRewardedAdService::SetPanelActive(bool active) {
    // The panel is optional, like the other widgets; without it an ad still runs through its
    // states.
    if (_widgets.panel) {
        _widgets.panel->SetActive(active);
    }
}
