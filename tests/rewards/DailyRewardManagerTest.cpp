#include "rewards/DailyRewardManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SaveTestSupport.h"
#include "rewards/DailyRewardPanelView.h"
#include "rewards/DailyRewardTodayGlow.h"
#include "rewards/DailyRewardsContentSection.h"
#include "rewards/DailyRewardsSlot.h"
#include "ui/MainInterfaceView.h"

namespace Mirewick {
namespace {

using Engine::DateTime;
using Key = PlayerDailyRewardData;

const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;

DateTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return *DateTime::FromParts(year, month, day, hour, minute, second);
}

/// The main interface and the daily reward panel as the scene assembly makes them, over a save
/// folder and a clock the test sets, with a cycle of three days (the last one in ShinyPebbles).
/// Every start of the game is a fresh scene on the same folder.
struct DailyRewardFixture : SaveTestSupport::StoreFixture {
    void SetUp() override {
        StoreFixture::SetUp();
        days = {{0, "ui/pebble.svg", {PaymentCurrency::Currency_ID::Pebbles, 100}},
                {1, "ui/pebble.svg", {PaymentCurrency::Currency_ID::Pebbles, 250}},
                {2, "ui/shiny_pebble.svg", {PaymentCurrency::Currency_ID::ShinyPebbles, 7}}};
    }
    void TearDown() override {
        Stop();
        StoreFixture::TearDown();
    }

    /// A start of the game at `now`, run until the panel is built.
    void Start(DateTime now) {
        Stop();
        clock = std::make_unique<SaveTestSupport::FixedClock>(now);
        StaticEventsManager::Initialize();
        queued.clear();
        StaticPlayerInteruptEvents::AddToQueue = [this](IInteruptCase* c) { queued.push_back(c); };
        PlayerWallet::Initialize(currency);
        pebbleUpdates.clear();
        shinyUpdates.clear();
        subs.push_back(StaticEventsManager::OnPlayerPebblesUpdate.Subscribe(
            [this](int v) { pebbleUpdates.push_back(v); }));
        subs.push_back(StaticEventsManager::OnPlayerShinyPebblesUpdate.Subscribe(
            [this](int v) { shinyUpdates.push_back(v); }));
        t = std::make_unique<EngineTest::UiTestScene>();
        Engine::SceneObject& canvas = t->scene.CreateObject("Canvas");
        main = MainInterfaceView::Build(canvas);
        DailyRewardManager::References refs =
            DailyRewardPanelView::Build(canvas, main.openDailyRewardButton, main.dailyRewardRedDot);
        for (const SO_DailyRewardsData& d : days) {
            refs.dailyRewardsDatas.push_back(&d);
        }
        manager =
            &t->scene.CreateObject("DailyRewardManager").AddComponent<DailyRewardManager>(std::move(refs));
        Frames(2);
        ASSERT_TRUE(manager->IsSetupDone());
    }
    /// Quits: the save is written and the scene goes away.
    void Stop() {
        if (!t) {
            return;
        }
        subs.clear();
        t.reset();
        PlayerWallet::Release(currency);
        StaticPlayerInteruptEvents::AddToQueue = nullptr;
        ASSERT_TRUE(StaticJsonPrefs::FinishSaving());
        clock.reset();
        Restart();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            t->Frame();
        }
    }
    /// The clock moves on to `now` and raises its tick.
    void Tick(DateTime now) {
        clock->Set(now);
        StaticEventsManager::OnOneSecondRuntime.Invoke(1);
    }
    DailyRewardsSlot& Slot(int day) { return *manager->Slots().at(std::size_t(day - 1)); }
    /// Presses a day's claim button, as a tap would, opening the panel first when it is closed.
    bool Claim(int day) {
        if (!PanelShown()) {
            main.openDailyRewardButton->Click();
        }
        return Slot(day).GetWidgets().btnClaim->Click();
    }
    /// The days (counting from 1) whose tile is in the given state.
    std::vector<int> DaysWhere(bool (DailyRewardsSlot::*state)() const) {
        std::vector<int> days;
        for (std::size_t i = 0; i < manager->Slots().size(); ++i) {
            if ((manager->Slots()[i]->*state)()) {
                days.push_back(int(i) + 1);
            }
        }
        return days;
    }
    std::vector<int> Claimable() { return DaysWhere(&DailyRewardsSlot::IsClaimable); }
    std::vector<int> Stamped() { return DaysWhere(&DailyRewardsSlot::IsStamped); }
    std::vector<int> Highlighted() { return DaysWhere(&DailyRewardsSlot::IsHighlighted); }
    std::string Hint() const {
        return t->scene.Find("DailyRewardPanel")
            ->FindChild("DailyRewardBoard")
            ->FindChild("DailyRewardContent")
            ->FindChild("DailyRewardHint")
            ->GetComponent<Engine::UiText>()
            ->Text();
    }
    bool RedDot() const { return main.dailyRewardRedDot->IsActiveSelf(); }
    bool PanelShown() const { return t->scene.Find("DailyRewardPanel")->IsActiveSelf(); }

    std::vector<SO_DailyRewardsData> days;
    std::unique_ptr<SaveTestSupport::FixedClock> clock;
    /// The balances live on across starts, as the player data keeps them.
    PlayerCurrencyData currency;
    std::unique_ptr<EngineTest::UiTestScene> t;
    MainInterfaceView::Widgets main;
    DailyRewardManager* manager = nullptr;
    std::vector<IInteruptCase*> queued;
    std::vector<int> pebbleUpdates;
    std::vector<int> shinyUpdates;
    std::vector<Engine::Subscription> subs;
};

TEST_F(DailyRewardFixture, NeverClaimedOpensDayOneWithTheRedDotButQueuesNothing) {
    Start(At(2026, 12, 24));
    EXPECT_EQ(Claimable(), std::vector<int>{1});
    EXPECT_TRUE(Stamped().empty());
    EXPECT_TRUE(RedDot());
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(manager->Data().IsNewData());
    EXPECT_EQ(Slot(1).GetWidgets().txtDay->Text(), "Day 1");
    EXPECT_EQ(Slot(3).GetWidgets().txtRewardAmout->Text(), "x7");

    // The end of the first-time tutorial queues it, once however often it asks.
    manager->OpenDailyRewardAfterTutorial();
    manager->OpenDailyRewardAfterTutorial();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->PriorityLevel(), IInteruptCase::Priority_Level::First);
    queued[0]->SetIsInteruptCompleted(false);
    queued[0]->StartInteruptAction();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(queued[0]->IsInteruptCompleted());
}

TEST_F(DailyRewardFixture, ClaimPaysOnceSavesAndStampsTheDay) {
    Start(At(2026, 12, 24, 9));
    ASSERT_TRUE(Claim(1));
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), PlayerCurrencyData::STARTING_PLAYER_PEBBLES + 100);
    EXPECT_EQ(Stamped(), std::vector<int>{1});
    EXPECT_TRUE(Claimable().empty());
    EXPECT_FALSE(RedDot());
    // A second press on the claimed day (a double tap, a stale handler) pays nothing.
    Claim(1);
    Slot(1).SetClaimReward([] {});
    EXPECT_EQ(pebbleUpdates.size(), 1u);
    EXPECT_EQ(StaticJsonPrefs::GetInt(Key::PLAYER_DAILY_REWARD_COUNTER_DATA_KEY), 1);
    EXPECT_EQ(StaticJsonPrefs::GetString(Key::PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY),
              "12/24/2026 09:00:00");

    // Later the same day, after a restart: nothing to claim, no dot, no panel.
    Start(At(2026, 12, 24, 23, 59, 59));
    EXPECT_TRUE(Claimable().empty());
    EXPECT_EQ(Stamped(), std::vector<int>{1});
    EXPECT_FALSE(RedDot());
    EXPECT_TRUE(queued.empty());
}

TEST_F(DailyRewardFixture, AReturningPlayerGetsTheNextDayQueuedAtStart) {
    Start(At(2026, 12, 24));
    Claim(1);
    Start(At(2026, 12, 25, 0, 0, 1));
    EXPECT_EQ(Claimable(), std::vector<int>{2});
    EXPECT_EQ(Stamped(), std::vector<int>{1});
    EXPECT_TRUE(RedDot());
    ASSERT_EQ(queued.size(), 1u);
    queued[0]->StartInteruptAction();
    EXPECT_TRUE(PanelShown());
    Claim(2);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), PlayerCurrencyData::STARTING_PLAYER_PEBBLES + 350);
}

TEST_F(DailyRewardFixture, ADayBoundaryCrossedWhilePlayingOpensTheNextDay) {
    Start(At(2026, 12, 24, 23, 59, 58));
    Claim(1);
    manager->SetPanelState(false);
    Tick(At(2026, 12, 24, 23, 59, 59));
    EXPECT_TRUE(Claimable().empty());
    EXPECT_TRUE(queued.empty());
    Tick(At(2026, 12, 25, 0, 0, 0));
    EXPECT_EQ(Claimable(), std::vector<int>{2});
    EXPECT_TRUE(RedDot());
    ASSERT_EQ(queued.size(), 1u);
    // The following seconds of the same day queue nothing more.
    Tick(At(2026, 12, 25, 0, 0, 1));
    EXPECT_EQ(queued.size(), 1u);
    // With the panel open when the day turns, the new tile is in front of the player already.
    Claim(2);
    Tick(At(2026, 12, 26, 0, 0, 0));
    EXPECT_EQ(Claimable(), std::vector<int>{3});
    EXPECT_EQ(queued.size(), 1u);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), PlayerCurrencyData::STARTING_PLAYER_PEBBLES + 350);
}

TEST_F(DailyRewardFixture, AClockSetBackOpensNothingUntilTheClaimedDayHasPassed) {
    Start(At(2026, 12, 24));
    Claim(1);
    // Back a day, a month or a year, and each compared on its own would be "smaller" somewhere:
    // still nothing before the day after the claim.
    for (DateTime back : {At(2026, 12, 23), At(2026, 11, 30), At(2025, 12, 31), At(2025, 1, 25)}) {
        Start(back);
        EXPECT_TRUE(Claimable().empty()) << back.ToIsoText();
        EXPECT_FALSE(RedDot()) << back.ToIsoText();
        EXPECT_TRUE(queued.empty()) << back.ToIsoText();
    }
    // The clock put back while playing does not open a reward either.
    Start(At(2026, 12, 24, 20));
    Tick(At(2026, 12, 20, 20));
    EXPECT_TRUE(Claimable().empty());
    Start(At(2026, 12, 25));
    EXPECT_EQ(Claimable(), std::vector<int>{2});
}

TEST_F(DailyRewardFixture, TheCycleStartsAgainAfterItsLastDay) {
    DateTime day = At(2027, 2, 27);
    for (int i = 1; i <= 3; ++i) {
        Start(day);
        ASSERT_EQ(Claimable(), std::vector<int>{i});
        Claim(i);
        day = day.AddDays(1);
    }
    EXPECT_EQ(shinyUpdates.size(), 1u) << "the last day pays ShinyPebbles";
    EXPECT_TRUE(pebbleUpdates.empty()) << "a ShinyPebbles reward raises only the ShinyPebbles update";
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), PlayerCurrencyData::STARTING_PLAYER_SHINY_PEBBLES + 7);

    // The rest of the last day: every day stamped, nothing to claim.
    Start(day.AddDays(-1).AddSeconds(3600));
    EXPECT_EQ(Stamped(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Claimable().empty());
    // The next day the cycle begins again.
    Start(day);
    EXPECT_TRUE(Stamped().empty());
    EXPECT_EQ(Claimable(), std::vector<int>{1});
    Claim(1);
    EXPECT_EQ(StaticJsonPrefs::GetInt(Key::PLAYER_DAILY_REWARD_COUNTER_DATA_KEY), 1);
}

TEST_F(DailyRewardFixture, DamagedStateStartsSafely) {
    struct Case {
        const char* name;
        std::string date;
        int counter;
        std::vector<int> claimable;
    };
    for (const Case& c : std::vector<Case>{{"UnreadableDate", "not a date", 1, {2}},
                                           {"NegativeCounter", "12/20/2026 10:00:00", -4, {1}},
                                           {"CounterBeyondCycle", "12/20/2026 10:00:00", 5, {3}}}) {
        StaticJsonPrefs::SetString(Key::PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY, c.date);
        StaticJsonPrefs::SetInt(Key::PLAYER_DAILY_REWARD_COUNTER_DATA_KEY, c.counter);
        Start(At(2026, 12, 24));
        EXPECT_EQ(Claimable(), c.claimable) << c.name;
        Stop();
    }
}

TEST_F(DailyRewardFixture, OnlyTheDayToClaimGlowsAndTheLineSaysToTapIt) {
    Start(At(2026, 12, 24));
    EXPECT_EQ(Highlighted(), std::vector<int>{1});
    EXPECT_EQ(Hint(), DailyRewardManager::HINT_CLAIM_TODAY);

    // The ring breathes while the panel shows: solid, fading, solid again; its size never moves.
    main.openDailyRewardButton->Click();
    Engine::SceneObject& glow = *Slot(1).GetWidgets().todayGlow;
    auto& ring = *glow.GetComponent<Engine::UiImage>();
    float faintest = 1.0f;
    float brightest = 0.0f;
    for (int i = 0; i < int(DailyRewardTodayGlow::PERIOD_SECONDS / EngineTest::UiTestScene::DT) + 1; ++i) {
        Frames(1);
        faintest = std::min(faintest, ring.GetColor().a);
        brightest = std::max(brightest, ring.GetColor().a);
        EXPECT_EQ(glow.LocalScale(), (Engine::Vec3{1, 1, 1}));
    }
    EXPECT_LT(faintest, DailyRewardTodayGlow::FAINTEST + 0.05f);
    EXPECT_GT(brightest, 0.95f);

    Claim(1);
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(Hint(), DailyRewardManager::HINT_COME_BACK);

    // Claimed today: nothing glows after a restart either; the next day's tile does the day after.
    Start(At(2026, 12, 24, 20));
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(Hint(), DailyRewardManager::HINT_COME_BACK);
    Tick(At(2026, 12, 25, 0, 0, 0));
    EXPECT_EQ(Highlighted(), std::vector<int>{2});
    EXPECT_EQ(Hint(), DailyRewardManager::HINT_CLAIM_TODAY);
}

TEST(DailyRewardTodayGlowTest, BreathesFromSolidToFaintAndBack) {
    using G = DailyRewardTodayGlow;
    EXPECT_FLOAT_EQ(G::OpacityAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(G::OpacityAt(G::PERIOD_SECONDS / 2), G::FAINTEST);
    EXPECT_NEAR(G::OpacityAt(G::PERIOD_SECONDS), 1.0f, 1e-5f);
    EXPECT_NEAR(G::OpacityAt(G::PERIOD_SECONDS * 1.25f), G::OpacityAt(G::PERIOD_SECONDS * 0.25f), 1e-5f);
}

TEST_F(DailyRewardFixture, ThePanelOpensFromTheDailyButtonAndClosesWithItsOwn) {
    Start(At(2026, 12, 24));
    std::vector<bool> panelStates;
    subs.push_back(
        StaticEventsManager::OnPanelActiveStateChange.Subscribe([&](bool s) { panelStates.push_back(s); }));
    main.openDailyRewardButton->Click();
    EXPECT_TRUE(PanelShown());
    t->scene.Find("DailyRewardPanel")
        ->FindChild("DailyRewardBoard")
        ->FindChild("_closePanelButton")
        ->GetComponent<Engine::UiButton>()
        ->Click();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
}

TEST(DailyRewardsContent, BadDaysAreReportedByPlace) {
    struct Case {
        const char* json;
        const char* problem;
    };
    for (
        const Case& c : std::vector<Case>{
            {R"({"DailyRewards": []})", "at least one day"},
            {R"({"DailyRewards": [{"Icon": "ui/pebble.svg", "Reward": {"CurrencyID": "Pebbles", "Price": 0}}]})",
             "more than 0"},
            {R"({"DailyRewards": [{"Icon": "ui/pebble.svg", "Reward": {"CurrencyID": "Gold", "Price": 5}}]})",
             "unknown currency"},
            {R"({"DailyRewards": [{"Icon": "ui/pebble.svg"}]})", "Reward"},
            {R"({"DailyRewards": [{"Icon": "../x.svg", "Reward": {"CurrencyID": "Pebbles", "Price": 5}}]})",
             "inside"}}) {
        SaveTestSupport::TempFolder folder;
        SaveTestSupport::WriteBytes(folder.File("daily_rewards.json"), c.json);
        ContentDatabase::Sections sections;
        sections.push_back(std::make_unique<DailyRewardsContentSection>());
        ContentErrors errors;
        ContentDatabase::Load(folder.Path(), "", errors, std::move(sections));
        EXPECT_NE(errors.Report().find(c.problem), std::string::npos) << c.json << "\n" << errors.Report();
        EXPECT_NE(errors.Report().find("daily_rewards.json"), std::string::npos) << errors.Report();
    }
}

TEST(DailyRewardsContent, ShippedCycleLoads) {
    ContentErrors errors;
    auto content = GameContent::Load(SOURCE_DIR + "/content", SOURCE_DIR + "/assets", errors);
    ASSERT_NE(content, nullptr) << errors.Report();
    const auto* section = content->Section<DailyRewardsContentSection>();
    ASSERT_NE(section, nullptr);
    ASSERT_FALSE(section->Days().empty());
    for (std::size_t i = 0; i < section->Days().size(); ++i) {
        EXPECT_EQ(section->Days()[i].DayIdx, std::int32_t(i));
        EXPECT_GT(section->Days()[i].Reward.Price, 0);
    }
}

}  // namespace
}  // namespace Mirewick
