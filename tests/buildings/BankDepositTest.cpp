/*
 * Checks the bank's deposits, from paying in Pebbles to claiming them back with profit, and the
 * tab that operates them. A deposit takes its amount from the wallet, fixes the total and the
 * claim date, and writes both to the save; a claim pays the total and empties the bank. Start
 * builds a controller from that save, so calling it again stands for a restart or an upgrade,
 * while the test clock supplies the passing time. The tab tests reuse this bank and mostly press
 * the on-screen buttons by name.
 */
#include "buildings/BankDepositController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "PanelTestSupport.h"
#include "buildings/BankDepositData.h"
#include "buildings/BankDepositUITab.h"
#include "buildings/BankTabView.h"
#include "buildings/PlayerBankDepositSaveData.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "persistence/StaticJsonPrefs.h"
#include "ui/ButtonTapHold.h"

using EconomyTest::EconomyFixture;
using Mirewick::BankDepositData;
using Mirewick::StaticJsonPrefs;
using Mirewick::World::BankDepositController;
using Mirewick::World::BankDepositUITab;
using Mirewick::World::PlayerBankDepositSaveData;

namespace {

constexpr double DAY = 86400.0;

/// A bank with a day's term at 10 % and at most 1,000 Pebbles, saved through the store.
struct BankTest : EconomyFixture {
    // Start passes these on, so a test that assigns other terms and calls Start again gets a bank
    // of another level.
    BankDepositData terms{1, 1, 0.1f, 1000};
    std::unique_ptr<BankDepositController> bank;
    Engine::SceneObject* indicator = nullptr;

    // The save data must be initialized before Start, which loads the bank from it.
    BankTest() {
        PlayerBankDepositSaveData::Initialize();
        Start();
    }
    ~BankTest() override { PlayerBankDepositSaveData::Clear(); }

    /// The bank standing again (a start, or the end of an upgrade): its deposit loaded from the
    /// save into a fresh controller.
    void Start() {
        bank.reset();
        bank = PlayerBankDepositSaveData::GetBankBuildingSaveData("Bank-1");
        indicator = &scene.CreateObject("ClaimIndicator");
        indicator->SetActive(false);
        bank->SetIndicator(indicator);
        // The callbacks capture this controller's own pointer, not the bank member, which the next
        // Start resets and fills again.
        BankDepositController* b = bank.get();
        bank->SetDepositEventCallbacks([b] { PlayerBankDepositSaveData::OnStartDeposit(*b); },
                                       [b] { PlayerBankDepositSaveData::OnDepositClaimed(*b); });
        // Initialization is a routine that can wait for the clock, so frames have to run before
        // the bank holds its saved deposit.
        host.StartRoutine(bank->StartInitialize(terms));
        Frames();
    }

    // The fallback -1 tells a key that was never written from the 0 that a claim leaves behind.
    std::int32_t SavedTotal() const {
        return StaticJsonPrefs::GetInt(PlayerBankDepositSaveData::TotalProfitKey("Bank-1"), -1);
    }
    std::string SavedClaim() const {
        return StaticJsonPrefs::GetString(PlayerBankDepositSaveData::ClaimTimeKey("Bank-1"), "none");
    }
};

}  // namespace

// 700 Pebbles at 10 % give 770. The wallet starts at 1000, falls to 300 and ends at 300 + 770 =
// 1070. The clock first stops one second before the term's end, where the claim is refused, and
// then goes one second past it.
TEST_F(BankTest, ADepositIsPaidBackWithItsProfitAfterItsTerm) {
    ASSERT_TRUE(bank->IsSuccesToDeposit(700));
    EXPECT_EQ(wallet.PlayerPebbles, 300);
    EXPECT_EQ(bank->SavedTotalProfit(), 770);
    EXPECT_EQ(bank->ClaimDepositDate(), clock.now.AddSeconds(DAY));
    EXPECT_EQ(SavedTotal(), 770);
    EXPECT_EQ(SavedClaim(), std::to_string(clock.now.AddSeconds(DAY).Ticks()));

    clock.Pass(int(DAY) - 1);
    EXPECT_FALSE(bank->ClaimDeposit());
    EXPECT_FALSE(indicator->IsActiveSelf());
    clock.Pass(2);
    EXPECT_TRUE(indicator->IsActiveSelf());
    ASSERT_TRUE(bank->ClaimDeposit());
    EXPECT_EQ(wallet.PlayerPebbles, 1070);
    EXPECT_FALSE(bank->IsProcess());
    EXPECT_FALSE(indicator->IsActiveSelf());
    EXPECT_EQ(SavedTotal(), 0);
    EXPECT_FALSE(bank->ClaimDeposit());
    EXPECT_EQ(wallet.PlayerPebbles, 1070);
}

TEST_F(BankTest, RefusedDepositsChangeNeitherTheWalletNorTheSave) {
    SetWallet(500, 0);
    struct Case {
        std::int32_t amount;
        const char* why;
    };
    for (const Case& c : {Case{0, "nothing"}, Case{-5, "negative"}, Case{1001, "above the level's maximum"},
                          Case{501, "one Pebble more than the wallet"}}) {
        EXPECT_FALSE(bank->IsSuccesToDeposit(c.amount)) << c.why;
        EXPECT_EQ(wallet.PlayerPebbles, 500) << c.why;
        EXPECT_EQ(SavedTotal(), -1) << c.why;
    }
    // The whole wallet may be deposited, where one Pebble more was refused above. The total of 550
    // below is 500 plus 10 %, untouched by the refused 100.
    ASSERT_TRUE(bank->IsSuccesToDeposit(500));
    EXPECT_EQ(wallet.PlayerPebbles, 0);
    SetWallet(800, 0);
    EXPECT_FALSE(bank->IsSuccesToDeposit(100)) << "a deposit is already running";
    EXPECT_EQ(wallet.PlayerPebbles, 800);
    EXPECT_EQ(bank->SavedTotalProfit(), 550);
}

// Profit is cut down to whole Pebbles: 999 at 5 % earns 49.95, so the total is 1048, and 3 at 12 %
// earns nothing. The float 0.08f lies slightly below 0.08, so its exact product with 500 falls
// just under 40 and cutting that would lose a Pebble; 540 needs the rate as written. The last case
// would overflow a signed 32-bit integer and is held at 2147483647.
TEST_F(BankTest, ProfitsAreWholePebblesOfTheRateAsWritten) {
    struct Case {
        std::int32_t amount;
        float rate;
        std::int32_t total;
    };
    for (const Case& c : {Case{500, 0.08f, 540}, Case{700, 0.1f, 770}, Case{999, 0.05f, 1048},
                          Case{3, 0.12f, 3}, Case{25000, 0.18f, 29500}, Case{2147483600, 0.5f, 2147483647}}) {
        EXPECT_EQ(BankDepositController::TotalFor(c.amount, c.rate), c.total) << c.amount << " at " << c.rate;
    }
}

TEST_F(BankTest, ADepositRunsOnWhileTheGameIsClosedAndAcrossAnUpgrade) {
    ASSERT_TRUE(bank->IsSuccesToDeposit(600));
    const Engine::DateTime claim = bank->ClaimDepositDate();
    bank->DeactiveController();

    // An upgrade to a level with other terms: the amount to pay back stays what it was.
    terms = {2, 3, 0.5f, 5000};
    clock.Restart(3 * 3600);
    Start();
    EXPECT_TRUE(bank->IsProcess());
    // The new rate of 50 % would make it 900; 660 shows that the total was fixed at the deposit.
    EXPECT_EQ(bank->SavedTotalProfit(), 660);
    EXPECT_EQ(bank->ClaimDepositDate(), claim);
    EXPECT_EQ(bank->MaxDepositPebbles(), 5000);

    // Closed for three days: the indicator is up on the first tick and the claim pays in full.
    clock.Restart(3 * DAY);
    Start();
    EXPECT_FALSE(indicator->IsActiveSelf());
    clock.Pass(1);
    EXPECT_TRUE(indicator->IsActiveSelf());
    ASSERT_TRUE(bank->ClaimDeposit());
    EXPECT_EQ(wallet.PlayerPebbles, 400 + 660);

    // After the claim and a restart the bank is empty.
    clock.Restart(60);
    Start();
    EXPECT_FALSE(bank->IsProcess());
    EXPECT_EQ(bank->SavedTotalProfit(), 0);
}

TEST_F(BankTest, AClockSetBackMakesTheWaitLongerNeverShorter) {
    ASSERT_TRUE(bank->IsSuccesToDeposit(100));
    clock.Restart(-2 * 3600);
    Start();
    // The claim date lies a day after the deposit. Starting two hours before the deposit, a day's
    // wait ends two hours short of it; the further 7201 seconds pass it by one.
    clock.Pass(int(DAY));
    EXPECT_FALSE(bank->ClaimDeposit());
    EXPECT_FALSE(indicator->IsActiveSelf());
    clock.Pass(2 * 3600 + 1);
    EXPECT_TRUE(bank->ClaimDeposit());
}

TEST_F(BankTest, AnUnreadableClaimDateCostsThePlayerNothing) {
    StaticJsonPrefs::SetInt(PlayerBankDepositSaveData::TotalProfitKey("Bank-1"), 540);
    StaticJsonPrefs::SetString(PlayerBankDepositSaveData::ClaimTimeKey("Bank-1"), "next tuesday");
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "next tuesday"));
    EXPECT_TRUE(bank->IsProcess());
    // No time passes before this claim: without a readable date the deposit counts as due, and 540
    // is added to the 1000.
    ASSERT_TRUE(bank->ClaimDeposit());
    EXPECT_EQ(wallet.PlayerPebbles, 1540);
}

TEST_F(BankTest, ANegativeSavedTotalIsAnEmptyBank) {
    StaticJsonPrefs::SetInt(PlayerBankDepositSaveData::TotalProfitKey("Bank-1"), -40);
    Start();
    EXPECT_FALSE(bank->IsProcess());
    EXPECT_FALSE(bank->ClaimDeposit());
    // Paying out the -40 would have left 960.
    EXPECT_EQ(wallet.PlayerPebbles, 1000);
}

TEST_F(BankTest, StartUpWaitsForTheClocksData) {
    ASSERT_TRUE(bank->IsSuccesToDeposit(100));
    clock.ready = false;
    Start();
    // The save holds a deposit, yet the bank reports none until the clock is ready and frames have
    // run.
    EXPECT_FALSE(bank->IsProcess());
    clock.ready = true;
    Frames();
    EXPECT_TRUE(bank->IsProcess());
}

TEST_F(BankTest, ADeactivatedBankStopsShowingButKeepsItsSavedDeposit) {
    ASSERT_TRUE(bank->IsSuccesToDeposit(100));
    bank->DeactiveController();
    clock.Pass(int(DAY) + 5);
    // The term is over, but ticks no longer raise the indicator. The saved 110 stays for a later
    // Start to load.
    EXPECT_FALSE(indicator->IsActiveSelf());
    EXPECT_EQ(SavedTotal(), 110);
}

// ---------------------------------------------------------------------------------------------
// The tab

namespace {

struct BankTabTest : BankTest, PanelTest::PanelQueries<BankTabTest> {
    Engine::UiSystem ui{scene};
    std::unique_ptr<BankDepositUITab> tab;

    BankTabTest() {
        scene.SetService<Engine::UiSystem>(&ui);
        Engine::SceneObject& board = scene.CreateObject("Board");
        tab = std::make_unique<BankDepositUITab>(
            Mirewick::World::BankTabView::Build(board, Engine::UiLayout::Stretch()));
        tab->SetActiveTab(true);
        // The tab gets a plain pointer, so a test that calls Start afterwards must hand over the
        // new controller.
        tab->SetBankDepositData(bank.get());
    }

    void Type(const std::string& digits) {
        for (char c : digits) {
            Press(std::string("_bankNumbButton_") + c);
        }
    }
    std::string Field() { return ui.Find<Engine::UiTextInput>("_bankInputFieldPebblesAmount")->Text(); }
};

}  // namespace

TEST_F(BankTabTest, TheAmountIsHeldToTheLevelsMaximumThenToTheWallet) {
    SetWallet(700, 0);
    Type("5000");
    // The last press makes 5000, which is held to the level's 1000 and then to the wallet's 700.
    // The field is rewritten to match, and 10 % of 700 is the 70 shown as profit.
    EXPECT_EQ(tab->CurrentAmount(), 700);
    EXPECT_EQ(Field(), "700");
    EXPECT_EQ(TextOf("_bankDescText"), "700 x 10%");
    EXPECT_EQ(TextOf("_bankProfitText"), "+70");
    Press("_bankSendingButton");
    EXPECT_EQ(wallet.PlayerPebbles, 0);
    EXPECT_EQ(bank->SavedTotalProfit(), 770);
    EXPECT_EQ(TextOf("_bankDescText"), "On Deposit");
    EXPECT_EQ(TextOf("_bankProfitText"), "770");
    EXPECT_FALSE(Shown("_bankSendingButton"));
    EXPECT_FALSE(Shown("_bankNumberPad"));
    EXPECT_TRUE(Shown("_bankTimer"));
    EXPECT_FALSE(Shown("_bankClaimButton"));
}

TEST_F(BankTabTest, NineDigitsMeanTheLevelsMaximumBeforeTheWalletIsLookedAt) {
    SetWallet(5000, 0);
    // The text is set without a change event, so UpdateAmount must be called by hand. The wallet
    // holds 5000, which leaves the level's 1000 as the limit.
    ui.Find<Engine::UiTextInput>("_bankInputFieldPebblesAmount")->SetTextWithoutNotify("123456789");
    tab->UpdateAmount();
    EXPECT_EQ(tab->CurrentAmount(), 1000);
    ui.Find<Engine::UiTextInput>("_bankInputFieldPebblesAmount")->SetTextWithoutNotify("12a5");
    tab->UpdateAmount();
    EXPECT_EQ(tab->CurrentAmount(), 125);
}

TEST_F(BankTabTest, BackspaceTakesOneDigitOnATapAndAllOnAHold) {
    Type("352");
    EXPECT_EQ(tab->CurrentAmount(), 352);
    auto* backspace = ui.Find("_bankBackspaceButton")->Object().GetComponent<Mirewick::ButtonTapHold>();
    // Calls the two actions directly, so no press has to be timed. An emptied field counts as 0.
    backspace->TapAction();
    EXPECT_EQ(Field(), "35");
    EXPECT_EQ(tab->CurrentAmount(), 35);
    backspace->HoldAction();
    EXPECT_EQ(Field(), "");
    EXPECT_EQ(tab->CurrentAmount(), 0);
    EXPECT_EQ(TextOf("_bankDescText"), "0 x 10%");
    // Nothing to deposit: the confirm button does nothing.
    Press("_bankSendingButton");
    EXPECT_FALSE(bank->IsProcess());
    EXPECT_EQ(wallet.PlayerPebbles, 1000);
}

TEST_F(BankTabTest, TheClaimIsOfferedOnlyOnceTheTermIsOver) {
    Type("100");
    Press("_bankSendingButton");
    // Typing is ignored while a deposit runs, so the amount stays at 0.
    tab->TypeDigit(5);
    EXPECT_EQ(tab->CurrentAmount(), 0);
    clock.Pass(int(DAY) + 1);
    EXPECT_EQ(TextOf("_bankDescText"), "Claim Deposit");
    EXPECT_TRUE(Shown("_bankClaimButton"));
    EXPECT_FALSE(Shown("_bankTimer"));
    Press("_bankClaimButton");
    // 900 left after the deposit plus the 110 paid back. The tab then returns to its entry state
    // without being reopened.
    EXPECT_EQ(wallet.PlayerPebbles, 1010);
    EXPECT_FALSE(Shown("_bankClaimButton"));
    EXPECT_TRUE(Shown("_bankSendingButton"));
    EXPECT_TRUE(Shown("_bankNumberPad"));
    EXPECT_EQ(TextOf("_bankTermText"), "Up to 1000 Pebbles for 1 day");
}
