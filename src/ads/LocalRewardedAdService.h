#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IRewardedAdService.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiPixelImage;
class UiText;
class VideoPlayer;
}  // namespace Engine

/// The rewarded-ad service of the desktop build, run by the game itself: it knows the placements
/// it is given, "loads" an ad for one of them in a moment and shows it as a short clip over the
/// whole screen with a close button. Closed before the clip ends, the ad counts as skipped;
/// closed after, as completed.
///
/// Its `Behaviour` (a setting) makes it answer the other ways a real service can, so that every
/// path of the game's ad prompt can be played: initialisation or loading that fails, a show that
/// fails, or every show ending skipped. Answers always come on a later frame, as a real
/// service's do; a listener that is gone by then misses its answer.
class LocalRewardedAdService : public Engine::Component, public IRewardedAdService {
public:
    enum class Behaviour { Normal, Skip, FailInit, FailLoad, FailShow };

    static constexpr double INITIALIZE_SECONDS = 0.25;
    static constexpr double LOAD_SECONDS = 0.75;
    /// A show that fails says so after this long; a skipping one ends after this long too.
    static constexpr double SHOW_ANSWER_SECONDS = 0.5;
    static constexpr const char* REWARD_IN_MSG = Mirewick::TrMark("Reward in ");
    static constexpr const char* REWARD_EARNED_MSG = Mirewick::TrMark("Reward earned!");
    static constexpr const char* AD_TAG = Mirewick::TrMark("Ad");
    static constexpr const char* TEST_AD_TAG = Mirewick::TrMark("Test ad");

    /// The overlay the clip plays in; built by `RewardedAdPanelView`. Any may be missing.
    struct Widgets {
        Engine::SceneObject* panel = nullptr;
        Engine::UiPixelImage* picture = nullptr;
        Engine::UiButton* closeButton = nullptr;
        Engine::UiText* countdownText = nullptr;
        Engine::UiText* adTagText = nullptr;
    };

    struct Authored {
        Behaviour behaviour = Behaviour::Normal;
        /// The placement IDs it has ads for.
        std::vector<std::string> placements;
        Widgets widgets;
    };

    /// The behaviour named by the `ads-service` setting ("normal", "skip", "fail-init",
    /// "fail-load", "fail-show"); none for anything else.
    static std::optional<Behaviour> ParseBehaviour(std::string_view name);

    explicit LocalRewardedAdService(Authored authored);

    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<IAdsInitializationListener> listener) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(const std::string& placementId, std::weak_ptr<IAdsLoadListener> listener) override;
    void Show(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener) override;

    /// An ad is on screen.
    bool IsShowing() const { return _showing; }
    /// The close button: ends the ad on screen.
    void CloseAd();
    /// Placements with an ad loaded and not yet shown.
    const std::set<std::string>& LoadedPlacements() const { return _loaded; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Routine AnswerInitialize(std::string gameId, std::weak_ptr<IAdsInitializationListener> listener);
    Engine::Routine AnswerLoad(std::string placementId, std::weak_ptr<IAdsLoadListener> listener);
    Engine::Routine AnswerShowFailure(std::string placementId, std::string message,
                                      std::weak_ptr<IAdsShowListener> listener);
    Engine::Routine PlayAd();
    void StartShow(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener);
    void EndShow(IAdsShowListener::ShowCompletionState state);
    void SetPanelActive(bool active);
    bool KnowsPlacement(const std::string& placementId) const;

    Behaviour _behaviour;
    std::vector<std::string> _placements;
    Widgets _widgets;
    Engine::VideoPlayer* _player = nullptr;

    bool _initialized = false;
    bool _testMode = false;
    std::set<std::string> _loaded;

    bool _showing = false;
    bool _clipEnded = false;
    std::string _showingPlacement;
    std::weak_ptr<IAdsShowListener> _showListener;
    Engine::RoutineHandle _playing;
    std::vector<Engine::Subscription> _subscriptions;
};
