#pragma once

#include <memory>
#include <string>

#include "ads/IAdsInitializationListener.h"
#include "ads/IAdsLoadListener.h"
#include "ads/IAdsShowListener.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class IRewardedAdService;

/// The game's side of the advertising service: initialises it with the game identifier of the
/// platform it runs on, keeps one rewarded ad loaded and shows it when the watch-an-ad prompt
/// asks (`AdsStaticAction`), then reports back whether the ad was watched to the end.
///
/// After every show, whatever its end, the next ad is loaded, so a player can watch again once
/// the prompt's pause is over; a load that fails is tried again later, waiting longer each time.
/// A request to show while no ad is ready is answered as a failure at once, so that whoever
/// asked is never left waiting (behind its loading screen) for an answer that will not come.
class GlimmerAds : public Engine::Component,
                   public IAdsInitializationListener,
                   public IAdsLoadListener,
                   public IAdsShowListener {
public:
    static constexpr const char* INITIALIZATION_COMPLETE_MESSAGE = "Initialization Complete";
    static constexpr const char* NOT_LOADED_MESSAGE = "Ads NOT Loaded";
    static constexpr const char* SUCCESS_SHOW_MESSAGE = "success show";
    static constexpr const char* SKIP_SHOW_MESSAGE = "Skip show";
    static constexpr const char* FAIL_SHOW_MESSAGE = "fail show";
    /// The first wait before loading again after a failed load; it doubles up to the longest.
    static constexpr double FIRST_LOAD_RETRY_SECONDS = 15.0;
    static constexpr double LONGEST_LOAD_RETRY_SECONDS = 240.0;

    /// The build's settings: the service, the game identifiers and placement IDs per platform.
    struct Authored {
        IRewardedAdService* service = nullptr;
        bool isTesting = false;
        std::string androidID;
        std::string iosID;
        std::string androidRewardID = "Rewarded_Android";
        std::string iosRewardID = "Rewarded_iOS";
        bool runningOnIos = RunningOnIos();
    };

    explicit GlimmerAds(Authored authored);

    /// Whether this build runs on iOS (else the Android identifiers serve, as on the desktop).
    static bool RunningOnIos();

    /// Picks the game identifier, starts the service and installs the show request and the
    /// readiness query into `AdsStaticAction`. Runs on creation.
    void Initialize();
    /// Asks the service for the next ad of the platform's placement.
    void LoadRewardAds();
    /// Shows the loaded ad; without one, reports a failure at once.
    void CallingRewardsAds();

    bool IsInitialized() const { return _isInitialized; }
    bool IsRewardedAdsReadyToShow() const { return _isRewardedAdsReadyToShow; }
    const std::string& GameID() const { return _gameID; }
    const std::string& AdRewardID() const { return _adRewardID; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& message) override;
    void OnAdsAdLoaded(const std::string& placementId) override;
    void OnAdsFailedToLoad(const std::string& placementId, const std::string& message) override;
    void OnAdsShowFailure(const std::string& placementId, const std::string& message) override;
    void OnAdsShowStart(const std::string& placementId) override;
    void OnAdsShowClick(const std::string& placementId) override;
    void OnAdsShowComplete(const std::string& placementId, ShowCompletionState state) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowRewardAd();
    void ScheduleLoadRetry();
    Engine::Routine LoadAgainAfter(double seconds);
    static void CallRewardedAdsFailed();
    static void CallRewardedAdsCompleted();
    /// This component as the service's listener of kind `L`, heard only while it lives.
    template <class L>
    std::weak_ptr<L> AsListener() {
        return std::shared_ptr<L>(_life, static_cast<L*>(this));
    }

    IRewardedAdService* _service = nullptr;
    std::string _androidRewardID;
    std::string _iosRewardID;
    std::string _androidID;
    std::string _iosID;
    bool _runningOnIos = false;

    bool _isTesting = false;
    std::string _gameID;
    std::string _adRewardID;
    bool _isInitialized = false;
    bool _isRewardedAdsReadyToShow = false;

    /// Expires the listeners handed to the service when this component goes.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    Engine::RoutineHandle _loadRetry;
    double _nextRetrySeconds = FIRST_LOAD_RETRY_SECONDS;
};
