/*
 * Runs the local rewarded ad service inside a test scene and checks which answers it gives, in
 * which order, and when its ad panel is on screen. Make builds the panel and the service with one
 * chosen behaviour, and the fixed-step driver moves scene time on so that delayed answers arrive.
 * One Recorder listens in all three roles and turns the answers into short strings to compare.
 * Calls follow the order Initialize, Load, Show, with time advanced in between. The last test
 * leaves the service aside and examines pixels of the ad clip.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/LocalRewardedAdService.h"
#include "ads/RewardedAdClip.h"
#include "ads/RewardedAdPanelView.h"
#include "engine/PixelImage.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace {

using Behaviour = LocalRewardedAdService::Behaviour;
using State = IAdsShowListener::ShowCompletionState;

/// Writes down every answer, in order.
class Recorder : public IAdsInitializationListener, public IAdsLoadListener, public IAdsShowListener {
public:
    void OnInitializationComplete() override { heard.push_back("initialized"); }
    void OnInitializationFailed(const std::string&) override { heard.push_back("initialization failed"); }
    void OnAdsAdLoaded(const std::string& id) override { heard.push_back("loaded " + id); }
    void OnAdsFailedToLoad(const std::string& id, const std::string&) override {
        heard.push_back("not loaded " + id);
    }
    void OnAdsShowFailure(const std::string& id, const std::string&) override {
        heard.push_back("show failed " + id);
    }
    void OnAdsShowStart(const std::string& id) override { heard.push_back("started " + id); }
    void OnAdsShowClick(const std::string& id) override { heard.push_back("clicked " + id); }
    // A state other than COMPLETED or SKIPPED is written as "unknown", so an unexpected value
    // cannot pass for a real end.
    void OnAdsShowComplete(const std::string& id, State state) override {
        heard.push_back(std::string(state == State::COMPLETED ? "completed "
                                    : state == State::SKIPPED ? "skipped "
                                                              : "unknown ") +
                        id);
    }
    std::vector<std::string> heard;
};

// Scene, driver and recorder are built anew for each test, but the service is not: a test calls
// Make first, with the behaviour it needs.
struct LocalAdService : ::testing::Test {
    LocalRewardedAdService& Make(Behaviour behaviour) {
        LocalRewardedAdService::Authored authored;
        authored.behaviour = behaviour;
        authored.placements = {"Rewarded_Android", "Rewarded_iOS"};
        // The widgets are kept both in the service's settings and in the fixture, so the tests
        // read and click the objects the service works with.
        authored.widgets = widgets = RewardedAdPanelView::Build(scene.CreateObject("Canvas"));
        return scene.CreateObject("AdService").AddComponent<LocalRewardedAdService>(std::move(authored));
    }
    template <class L>
    std::weak_ptr<L> Listener() {
        // Shares ownership with recorder while pointing at its base L. The temporary shared_ptr
        // ends with this call, so the fixture's recorder keeps the weak pointer alive; a
        // shared_ptr built from the bare pointer would become a second owner and delete the
        // Recorder too early.
        return std::shared_ptr<L>(recorder, recorder.get());
    }
    /// Starts the service and loads the Android placement.
    void StartAndLoad(LocalRewardedAdService& service, const std::string& gameId = "1234567") {
        service.Initialize(gameId, false, Listener<IAdsInitializationListener>());
        // The extra 0.1 seconds carries the clock past the delay, so that step size or rounding
        // cannot leave the answer one step away.
        driver.AdvanceSeconds(LocalRewardedAdService::INITIALIZE_SECONDS + 0.1);
        service.Load("Rewarded_Android", Listener<IAdsLoadListener>());
        driver.AdvanceSeconds(LocalRewardedAdService::LOAD_SECONDS + 0.1);
    }
    const std::vector<std::string>& Heard() const { return recorder->heard; }
    bool PanelShown() const { return widgets.panel->IsActiveSelf(); }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    Engine::Scene scene;
    // Built from scene, so it must stay declared after it: members are initialized in declaration
    // order.
    Engine::FixedStepDriver driver{scene};
    LocalRewardedAdService::Widgets widgets;
};

TEST_F(LocalAdService, SettingsNamesItsBehaviours) {
    EXPECT_EQ(LocalRewardedAdService::ParseBehaviour("normal"), Behaviour::Normal);
    EXPECT_EQ(LocalRewardedAdService::ParseBehaviour("skip"), Behaviour::Skip);
    EXPECT_EQ(LocalRewardedAdService::ParseBehaviour("fail-init"), Behaviour::FailInit);
    EXPECT_EQ(LocalRewardedAdService::ParseBehaviour("fail-load"), Behaviour::FailLoad);
    EXPECT_EQ(LocalRewardedAdService::ParseBehaviour("fail-show"), Behaviour::FailShow);
    // Names are matched with their case, and an unknown or empty name yields no value rather than
    // falling back to Normal.
    EXPECT_FALSE(LocalRewardedAdService::ParseBehaviour("Fail-Load").has_value());
    EXPECT_FALSE(LocalRewardedAdService::ParseBehaviour("").has_value());
}

TEST_F(LocalAdService, AnswersComeOnALaterFrame) {
    LocalRewardedAdService& service = Make(Behaviour::Normal);
    service.Initialize("1234567", false, Listener<IAdsInitializationListener>());
    // Nothing may be heard inside the call itself, so a caller can finish its own set-up before
    // the answer comes.
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(service.IsInitialized());
    driver.AdvanceSeconds(LocalRewardedAdService::INITIALIZE_SECONDS + 0.1);
    EXPECT_TRUE(service.IsInitialized());
    service.Load("Rewarded_Android", Listener<IAdsLoadListener>());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized"}));
    driver.AdvanceSeconds(LocalRewardedAdService::LOAD_SECONDS + 0.1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized", "loaded Rewarded_Android"}));
    EXPECT_EQ(service.LoadedPlacements().count("Rewarded_Android"), 1u);
}

TEST_F(LocalAdService, WatchedToTheEndAndClosedItCompletes) {
    LocalRewardedAdService& service = Make(Behaviour::Normal);
    StartAndLoad(service);
    EXPECT_FALSE(PanelShown());
    service.Show("Rewarded_Android", Listener<IAdsShowListener>());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(service.IsShowing());
    EXPECT_EQ(Heard().back(), "started Rewarded_Android");
    EXPECT_TRUE(service.LoadedPlacements().empty()) << "a shown ad is used up";
    driver.Advance(2);
    EXPECT_EQ(widgets.countdownText->Text(), std::string(LocalRewardedAdService::REWARD_IN_MSG) + "5");
    EXPECT_EQ(widgets.adTagText->Text(), LocalRewardedAdService::AD_TAG);

    // Runs past the clip's end without closing it. The reward text is up while the service still
    // counts as showing; the click below is what takes the panel down.
    driver.AdvanceSeconds(RewardedAdClip::LENGTH + 0.2);
    EXPECT_TRUE(service.IsShowing()) << "the ad waits for its close button";
    EXPECT_EQ(widgets.countdownText->Text(), LocalRewardedAdService::REWARD_EARNED_MSG);
    ASSERT_TRUE(widgets.closeButton->Click());
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(service.IsShowing());
    EXPECT_EQ(Heard().back(), "completed Rewarded_Android");
    widgets.closeButton->Click();
    EXPECT_EQ(Heard().back(), "completed Rewarded_Android") << "one end per show";
}

TEST_F(LocalAdService, ClosedBeforeTheEndItIsSkipped) {
    LocalRewardedAdService& service = Make(Behaviour::Normal);
    StartAndLoad(service);
    service.Show("Rewarded_Android", Listener<IAdsShowListener>());
    // Two seconds fall short of the clip's end, so CloseAd reports a skip instead of a completion.
    driver.AdvanceSeconds(2.0);
    service.CloseAd();
    EXPECT_EQ(Heard().back(), "skipped Rewarded_Android");
    EXPECT_FALSE(PanelShown());
}

TEST_F(LocalAdService, SetToSkipEveryShowEndsSkippedByItself) {
    LocalRewardedAdService& service = Make(Behaviour::Skip);
    StartAndLoad(service);
    service.Show("Rewarded_Android", Listener<IAdsShowListener>());
    EXPECT_TRUE(PanelShown());
    // No close is requested: once the answer time has passed, the service ends the show and takes
    // the panel down.
    driver.AdvanceSeconds(LocalRewardedAdService::SHOW_ANSWER_SECONDS + 0.1);
    EXPECT_EQ(Heard().back(), "skipped Rewarded_Android");
    EXPECT_FALSE(PanelShown());
}

// One way for an ad not to reach the screen. The heard list is complete, with one entry each for
// Initialize, Load and Show.
struct RefusalCase {
    const char* name;
    Behaviour behaviour;
    const char* gameId;
    const char* placement;
    std::vector<std::string> heard;
    // Listed by name, not as a dump of its bytes.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the parameter through WithParamInterface since LocalAdService already derives from Test;
// TestWithParam would bring in a second Test base.
struct LocalAdServiceRefusal : LocalAdService, ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LocalAdServiceRefusal, AnswersWithTheFailureAndShowsNothing) {
    const RefusalCase& c = GetParam();
    LocalRewardedAdService& service = Make(c.behaviour);
    service.Initialize(c.gameId, false, Listener<IAdsInitializationListener>());
    driver.AdvanceSeconds(LocalRewardedAdService::INITIALIZE_SECONDS + 0.1);
    // The sequence goes on after a refusal, because a later call must still be answered with its
    // own failure instead of staying silent.
    service.Load(c.placement, Listener<IAdsLoadListener>());
    driver.AdvanceSeconds(LocalRewardedAdService::LOAD_SECONDS + 0.1);
    service.Show(c.placement, Listener<IAdsShowListener>());
    // Checked before and after the answer time, so a panel that comes up at once and closes again
    // on the failure is caught too.
    EXPECT_FALSE(PanelShown());
    driver.AdvanceSeconds(LocalRewardedAdService::SHOW_ANSWER_SECONDS + 0.1);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_FALSE(PanelShown());
}

// A refusal carries forward. In "BadGameId" the behaviour is Normal, but "12345" is refused where
// "1234567" is accepted, so the load and the show fail as well. "UnknownPlacement" initializes,
// then fails because "Interstitial" is not among the placements given in Make. "FailShow" is the
// one row whose load succeeds.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LocalAdServiceRefusal,
    ::testing::Values(
        RefusalCase{"FailInit",
                    Behaviour::FailInit,
                    "1234567",
                    "Rewarded_Android",
                    {"initialization failed", "not loaded Rewarded_Android", "show failed Rewarded_Android"}},
        RefusalCase{"BadGameId",
                    Behaviour::Normal,
                    "12345",
                    "Rewarded_Android",
                    {"initialization failed", "not loaded Rewarded_Android", "show failed Rewarded_Android"}},
        RefusalCase{"FailLoad",
                    Behaviour::FailLoad,
                    "1234567",
                    "Rewarded_Android",
                    {"initialized", "not loaded Rewarded_Android", "show failed Rewarded_Android"}},
        RefusalCase{"UnknownPlacement",
                    Behaviour::Normal,
                    "1234567",
                    "Interstitial",
                    {"initialized", "not loaded Interstitial", "show failed Interstitial"}},
        RefusalCase{"FailShow",
                    Behaviour::FailShow,
                    "1234567",
                    "Rewarded_Android",
                    {"initialized", "loaded Rewarded_Android", "show failed Rewarded_Android"}}),
    CaseNames::ByName());

TEST_F(LocalAdService, AShowWithoutALoadedAdFails) {
    LocalRewardedAdService& service = Make(Behaviour::Normal);
    StartAndLoad(service);
    // The iOS placement is known to the service, but StartAndLoad loaded the Android one. A load
    // counts for its own placement and cannot be spent on another.
    service.Show("Rewarded_iOS", Listener<IAdsShowListener>());
    driver.AdvanceSeconds(LocalRewardedAdService::SHOW_ANSWER_SECONDS + 0.1);
    EXPECT_EQ(Heard().back(), "show failed Rewarded_iOS");
    EXPECT_FALSE(PanelShown());
}

TEST_F(LocalAdService, TestModeSaysSoOnTheAd) {
    LocalRewardedAdService& service = Make(Behaviour::Normal);
    // Spelled out instead of using StartAndLoad, which passes false for test mode. The tag is
    // checked without advancing time, so it must be in place when Show returns.
    service.Initialize("1234567", true, Listener<IAdsInitializationListener>());
    driver.AdvanceSeconds(LocalRewardedAdService::INITIALIZE_SECONDS + 0.1);
    service.Load("Rewarded_Android", Listener<IAdsLoadListener>());
    driver.AdvanceSeconds(LocalRewardedAdService::LOAD_SECONDS + 0.1);
    service.Show("Rewarded_Android", Listener<IAdsShowListener>());
    EXPECT_EQ(widgets.adTagText->Text(), LocalRewardedAdService::TEST_AD_TAG);
}

TEST_F(LocalAdService, AListenerGoneBeforeTheAnswerMissesIt) {
    LocalRewardedAdService& service = Make(Behaviour::Normal);
    StartAndLoad(service);
    service.Show("Rewarded_Android", Listener<IAdsShowListener>());
    std::weak_ptr<Recorder> watcher = recorder;
    // Drops the fixture's ownership. From here Heard must not be called, since it reads through
    // recorder. The expired check proves that the service kept no strong reference, without which
    // the rest would test an ordinary show.
    recorder.reset();
    ASSERT_TRUE(watcher.expired());
    driver.AdvanceSeconds(RewardedAdClip::LENGTH + 0.2);
    service.CloseAd();  // nobody to tell; nothing breaks
    EXPECT_FALSE(PanelShown());
}

TEST(RewardedAdClip, FillsTheGlassOverTheClip) {
    const Engine::VideoClip& clip = RewardedAdClip::Clip();
    ASSERT_TRUE(clip.IsValid());
    EXPECT_DOUBLE_EQ(clip.length, RewardedAdClip::LENGTH);
    Engine::PixelImage start(clip.width, clip.height);
    Engine::PixelImage end(clip.width, clip.height);
    clip.drawFrame(0.0, start);
    clip.drawFrame(clip.length, end);
    // Low in the glass: empty at the start, lemonade yellow at the end.
    const int x = clip.width / 2 - 20;
    // The position scales with the clip's height and the cast cuts off the fraction: a height of
    // 720 would give row 532.
    const int y = int(clip.height * 0.74);
    const Engine::Color before = start.GetPixel(x, y);
    const Engine::Color after = end.GetPixel(x, y);
    EXPECT_GT(after.r, 0.9f);
    EXPECT_LT(after.b, 0.5f) << "lemonade is yellow";
    // Compares the same pixel at both times, so a glass that is yellow from the outset fails
    // although the checks on the end frame pass.
    EXPECT_GT(before.b - after.b, 0.1f);
    EXPECT_FLOAT_EQ(after.a, 1.0f) << "every pixel of a frame is opaque";
}

}  // namespace
