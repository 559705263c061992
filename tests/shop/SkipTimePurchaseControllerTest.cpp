/*
 * Checks the skip-time prompt from the outside: what it shows, what it charges and which finish
 * time it hands back. The fixture builds a small scene by hand and gives the controller a frozen
 * clock, a wallet of 50 ShinyPebbles and recorders for ad requests and sounds. A test opens the
 * prompt with a finish time and a callback, clicks a button, then compares the wallet, the sounds
 * and the time the callback received. No ad runs here: the reward callback is kept, and the test
 * decides when to call it. The price rule is also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <optional>
#include <string>
#include <vector>

#include "core/LoadingController.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/SkipTimePurchaseController.h"
#include "time/IRuntimeTimerController.h"

using namespace Mirewick;
using Currency = PaymentCurrency::Currency_ID;

namespace {

/// A clock standing still at a chosen moment.
class FakeClock : public IRuntimeTimerController {
public:
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return now; }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return now; }

    // Public and writable, so a test lets time pass by assigning a later moment. The dereference
    // relies on these parts forming a valid date.
    Engine::DateTime now = *Engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0);
};

constexpr std::int32_t SHINY_PER_MINUTE = 3;

// Wires a controller to its widgets and records its output. The order in the constructor matters:
// events, clock and wallet are in place before the controller is created and runs its first frame.
struct SkipTimeFixture : ::testing::Test {
    SkipTimeFixture() {
        StaticEventsManager::Initialize();
        StaticInterface::RuntimeTimerController = &clock;
        // At 3 per minute this covers 16 minutes (48) but not 17 (51), so tests pick a refused or
        // an accepted payment by the length of the wait.
        wallet.PlayerShinyPebbles = 50;
        PlayerWallet::Initialize(wallet);
        perMinute.Prices = {{Currency::ShinyPebbles, SHINY_PER_MINUTE}};

        loading =
            &scene.CreateObject("Loading").AddComponent<LoadingController>(&scene.CreateObject("UILoading"));
        prompt = &scene.CreateObject("SkipTimePrompt");
        auto& tagObject = prompt->CreateChild("ShinyPrice");
        priceText = &tagObject.CreateChild("Title").AddComponent<Engine::UiText>();
        priceTag = &tagObject.AddComponent<ListingObjUI>(priceText, nullptr);

        SkipTimePurchaseController::Authored authored;
        authored.promptUI = prompt;
        authored.timerText = timerText = &prompt->CreateChild("TimeLeft").AddComponent<Engine::UiText>();
        authored.shinyPebblesPriceTag = priceTag;
        authored.confirmSkipButton = confirm =
            &prompt->CreateChild("Confirm").AddComponent<Engine::UiButton>();
        authored.adsButton = ads = &prompt->CreateChild("Ads").AddComponent<Engine::UiButton>();
        authored.closeButton = close = &prompt->CreateChild("Close").AddComponent<Engine::UiButton>();
        authored.fullTimeSkipItemData = &perMinute;
        authored.sfxOnOpenUI = &sfxOpen;
        authored.sfxOnCloseUI = &sfxClose;
        authored.sfxOnSkipTimeByAds = &sfxAds;
        authored.sfxOnSkipTimeByShinyPebbles = &sfxShiny;
        controller = &scene.CreateObject("SkipTime").AddComponent<SkipTimePurchaseController>(authored);
        driver.Advance(1);  // first frame: clock and buttons

        // Takes the place of the ad prompt. Both callables are stored rather than run, so a click
        // on the ads button alone never gives a reward.
        adsSub = StaticEventsManager::OpenWatchingAdsPrompt.Subscribe(
            [this](Callback reward, std::function<bool()> wanted) {
                pendingReward = std::move(reward);
                rewardWanted = std::move(wanted);
            });
        // Subscribed after the first frame, so the list starts with the sounds a test causes
        // itself. Tests compare the IDs in order.
        soundSub = StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const SO_ID* s) { sounds.push_back(s->ID); });
    }
    // Runs while the members still exist, so the wallet and the clock are withdrawn from the
    // static registries before their storage goes away.
    ~SkipTimeFixture() override {
        PlayerWallet::Release(wallet);
        StaticInterface::RuntimeTimerController = nullptr;
    }

    // Counts from the clock's present moment, not from when the prompt was opened, so the result
    // shifts once a test moves the clock.
    Engine::DateTime In(double seconds) const { return clock.now.AddSeconds(seconds); }
    void Show(double secondsLeft) {
        controller->ShowPrompt(In(secondsLeft), [this](Engine::DateTime t) { skippedTo = t; });
    }

    // Members are destroyed in reverse order. The clock, wallet, price data and sound IDs stand
    // before the scene because the controller holds their addresses and must go first; the
    // subscriptions stand last so that they end before the recorders they write to.
    FakeClock clock;
    PlayerCurrencyData wallet;
    SO_PurchaseItemData perMinute;
    SO_ID sfxOpen{"Open"}, sfxClose{"Close"}, sfxAds{"Ads"}, sfxShiny{"Shiny"};
    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene};
    LoadingController* loading = nullptr;
    Engine::SceneObject* prompt = nullptr;
    Engine::UiText* priceText = nullptr;
    Engine::UiText* timerText = nullptr;
    ListingObjUI* priceTag = nullptr;
    Engine::UiButton* confirm = nullptr;
    Engine::UiButton* ads = nullptr;
    Engine::UiButton* close = nullptr;
    SkipTimePurchaseController* controller = nullptr;
    // Stays empty until the controller calls back, which lets tests tell "not skipped" from
    // "skipped to some time".
    std::optional<Engine::DateTime> skippedTo;
    Callback pendingReward;
    std::function<bool()> rewardWanted;
    std::vector<std::string> sounds;
    Engine::Subscription adsSub;
    Engine::Subscription soundSub;
};

struct MinutesCase {
    double secondsLeft;
    std::int32_t minutes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MinutesCase. The printed form also feeds the case names.
[[maybe_unused]] void PrintTo(const MinutesCase& c, std::ostream* os) {
    *os << "secondsLeft " << ::testing::PrintToString(c.secondsLeft) << ", minutes "
        << ::testing::PrintToString(c.minutes);
}

struct MinutesToPayTest : ::testing::TestWithParam<MinutesCase> {};

}  // namespace

TEST_P(MinutesToPayTest, EveryStartedMinuteIsPaid) {
    // The multiplication is done in double before the cast, so half a second keeps its half share
    // of the ticks instead of becoming zero.
    const auto ticks = std::int64_t(GetParam().secondsLeft * double(Engine::DateTime::TICKS_PER_SECOND));
    EXPECT_EQ(SkipTimePurchaseController::MinutesToPay(ticks), GetParam().minutes) << GetParam().secondsLeft;
}

// A full minute left already starts the next one: 60 s costs 2 minutes, and 93780 s is 1563 whole
// minutes, so 1564 are paid. Exactly 0 s left still costs 1, while negative spans cost 0.
INSTANTIATE_TEST_SUITE_P(SpansLeft, MinutesToPayTest,
                         ::testing::Values(MinutesCase{0.5, 1}, MinutesCase{59, 1}, MinutesCase{60, 2},
                                           MinutesCase{90, 2}, MinutesCase{120, 3},
                                           // One day, two hours and three minutes.
                                           MinutesCase{93780, 1564}, MinutesCase{0, 1},
                                           // Already over: nothing to pay, never a negative price.
                                           MinutesCase{-30, 0}, MinutesCase{-600, 0}),
                         CaseNames::ByPrintedForm());

TEST_F(SkipTimeFixture, RegistersWhileItLives) {
    EXPECT_EQ(StaticInterface::SkipTimePurchaseController, controller);
    // The registry entry is checked after one more frame, which gives the destruction time to be
    // carried out.
    controller->Object().Destroy();
    driver.Advance(1);
    EXPECT_EQ(StaticInterface::SkipTimePurchaseController, nullptr);
}

TEST_F(SkipTimeFixture, ShowingSetsThePriceAndTheTimeLeft) {
    EXPECT_FALSE(prompt->IsActiveSelf());
    Show(90);
    EXPECT_TRUE(prompt->IsActiveSelf());
    EXPECT_EQ(priceText->Text(), std::to_string(2 * SHINY_PER_MINUTE));
    EXPECT_EQ(timerText->Text(), "1m:30s");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Open"}));

    // From an hour upwards the text drops the seconds: 93780 s is 26 h and 180 s, hence "26h:3m".
    // Below that, seconds are not padded, so 307 s reads "5m:7s". Showing again while open simply
    // replaces the text.
    Show(93780);
    EXPECT_EQ(timerText->Text(), "26h:3m");
    Show(307);
    EXPECT_EQ(timerText->Text(), "5m:7s");
}

TEST_F(SkipTimeFixture, ConfirmPaysPerStartedMinuteAndEndsTheWaitNow) {
    // 120 s is charged as 3 started minutes, so 9 of the 50 are spent and 41 remain.
    Show(120);
    ASSERT_TRUE(confirm->Click());
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50 - 3 * SHINY_PER_MINUTE);
    ASSERT_TRUE(skippedTo.has_value());
    EXPECT_EQ(*skippedTo, clock.now);
    EXPECT_FALSE(prompt->IsActiveSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"Open", "Shiny", "Close"}));
}

TEST_F(SkipTimeFixture, PriceIsWorkedOutAgainWhenConfirming) {
    // The shown price would be 33, which the wallet could also pay. After 300 s only 6 minutes are
    // due, so a balance of 32 rather than 17 proves the price was taken afresh.
    Show(600);  // 11 minutes when shown
    clock.now = clock.now.AddSeconds(300);
    ASSERT_TRUE(confirm->Click());
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50 - 6 * SHINY_PER_MINUTE);
}

TEST_F(SkipTimeFixture, RefusedPaymentChangesNothingButClosesThePrompt) {
    Show(3600);  // 61 minutes cost more than 50 ShinyPebbles
    std::vector<int> updates;
    // Listens for balance changes, since a payment followed by a refund would leave the same 50
    // behind.
    auto sub =
        StaticEventsManager::OnPlayerShinyPebblesUpdate.Subscribe([&](int v) { updates.push_back(v); });
    ASSERT_TRUE(confirm->Click());
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
    EXPECT_TRUE(updates.empty());
    EXPECT_FALSE(skippedTo.has_value());
    EXPECT_FALSE(prompt->IsActiveSelf());
}

TEST_F(SkipTimeFixture, WaitAlreadyOverIsSkippedForFree) {
    // The price comes to 0 minutes, yet the callback still runs, and with the present time rather
    // than the finish that passed ten minutes ago.
    Show(-600);
    ASSERT_TRUE(confirm->Click());
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
    ASSERT_TRUE(skippedTo.has_value());
    EXPECT_EQ(*skippedTo, clock.now);
}

TEST_F(SkipTimeFixture, CloseButtonOnlyCloses) {
    Show(120);
    ASSERT_TRUE(close->Click());
    EXPECT_FALSE(prompt->IsActiveSelf());
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
    EXPECT_FALSE(skippedTo.has_value());
    // An empty callback here means that closing did not ask for an ad.
    EXPECT_FALSE(pendingReward);
}

TEST_F(SkipTimeFixture, AdSkipMovesTheFinishTenMinutesEarlierOnlyWhenRewarded) {
    // Six minutes left, less the ten an ad is worth, puts the finish at 360 - 600 = -240 s.
    Show(360);
    ASSERT_TRUE(ads->Click());
    EXPECT_FALSE(prompt->IsActiveSelf());
    ASSERT_TRUE(pendingReward);
    EXPECT_FALSE(skippedTo.has_value());  // the ad has not been watched yet

    loading->ShowingLoading();  // someone else's loading screen, up when the reward arrives
    pendingReward();
    ASSERT_TRUE(skippedTo.has_value());
    EXPECT_EQ(*skippedTo, In(-240));  // four minutes in the past: the caller finishes on its next check
    // The ad prompt closes the loading screen it showed; the reward leaves other callers' alone.
    EXPECT_TRUE(loading->IsShowing());
    EXPECT_EQ(loading->ShowingCount(), 1);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Open", "Close", "Ads"}));
}

TEST_F(SkipTimeFixture, AdRewardIsWantedOnlyWhileTheWaitRuns) {
    Show(90);
    ASSERT_TRUE(ads->Click());
    ASSERT_TRUE(rewardWanted);
    EXPECT_TRUE(rewardWanted());
    // One of the 90 seconds is left, so the reward still counts. At exactly 0 left it no longer
    // does, although the price rule would still charge a minute there.
    clock.now = clock.now.AddSeconds(89);
    EXPECT_TRUE(rewardWanted());
    clock.now = clock.now.AddSeconds(1);
    EXPECT_FALSE(rewardWanted());  // over: neither a ticket nor an ad is worth spending on it
}

TEST_F(SkipTimeFixture, AdRewardBelongsToTheWaitItWasAskedFor) {
    std::optional<Engine::DateTime> first;
    controller->ShowPrompt(In(360), [&](Engine::DateTime t) { first = t; });
    ASSERT_TRUE(ads->Click());
    Callback reward = pendingReward;
    // This replaces the finish time and callback the controller holds. The earlier reward must
    // still use its own pair: 360 - 600 = -240 for the first wait, and nothing for the second.
    Show(5000);  // another wait opened before the ad finished
    reward();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, In(-240));
    EXPECT_FALSE(skippedTo.has_value());
}
