/*
 * Checks the status bar's counters, each a component that writes one amount into its own text. The
 * counters are initialized before the wallet, so they hear the balances it announces when it
 * starts; afterwards they follow payments and population events. The tests read the resulting
 * texts through the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiText.h"
#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "ui/PlayerStatusUI.h"

using namespace Mirewick;
using Status = PlayerStatusUI::Showing_Status_ID;

namespace {

/// One counter of each kind, joined before the wallet announces anything, as at start-up.
struct StatusBarFixture : ::testing::Test {
    StatusBarFixture() {
        StaticEventsManager::Initialize();
        // The order matters: Shown uses the status value as an index into texts, and tests index
        // counters by position, so the lists must follow the IDs' numeric values.
        for (Status id : {Status::None, Status::Pebbles, Status::ShinnyPebbles, Status::FrogPopulation}) {
            auto& object = scene.CreateObject("Counter" + std::to_string(int(id)));
            auto& text = object.AddComponent<Engine::UiText>("0");
            counters.push_back(&object.AddComponent<PlayerStatusUI>(id, &text));
            texts.push_back(&text);
            counters.back()->Initialize();
        }
    }
    // A destructor's body runs before the members are destroyed, so the wallet is released while
    // it still exists.
    ~StatusBarFixture() override { PlayerWallet::Release(wallet); }

    std::string Shown(Status id) const { return texts[std::size_t(id)]->Text(); }

    Engine::Scene scene;
    PlayerCurrencyData wallet;
    std::vector<PlayerStatusUI*> counters;
    std::vector<Engine::UiText*> texts;
};

}  // namespace

TEST_F(StatusBarFixture, CountersShowTheBalancesTheWalletStartsWith) {
    wallet.PlayerPebbles = 5000;
    wallet.PlayerShinyPebbles = 50;
    PlayerWallet::Initialize(wallet);
    EXPECT_EQ(Shown(Status::Pebbles), "5000");
    EXPECT_EQ(Shown(Status::ShinnyPebbles), "50");
    EXPECT_EQ(Shown(Status::FrogPopulation), "0");  // no frogs yet
}

TEST_F(StatusBarFixture, EachCounterFollowsOnlyItsOwnChannel) {
    PlayerWallet::Initialize(wallet);
    // The wallet keeps its default balances here: 5000 - 1234 leaves 3766 pebbles, and 50 - 7
    // leaves 43 shiny ones.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(std::vector<PaymentCurrency>{
        {PaymentCurrency::Currency_ID::Pebbles, 1234}, {PaymentCurrency::Currency_ID::ShinyPebbles, 7}}));
    StaticEventsManager::OnPopulationsFrogUpdate.Invoke(12);

    EXPECT_EQ(Shown(Status::Pebbles), "3766");
    EXPECT_EQ(Shown(Status::ShinnyPebbles), "43");
    EXPECT_EQ(Shown(Status::FrogPopulation), "12");
    EXPECT_EQ(Shown(Status::None), "0");
}

TEST_F(StatusBarFixture, ANoneCounterNeverChanges) {
    StaticEventsManager::OnPlayerPebblesUpdate.Invoke(99);
    StaticEventsManager::OnPlayerShinyPebblesInitialize.Invoke(98);
    StaticEventsManager::OnPopulationsFrogUpdate.Invoke(97);
    EXPECT_EQ(Shown(Status::None), "0");
    EXPECT_EQ(counters[0]->CurrencyID(), Status::None);
}

TEST_F(StatusBarFixture, AmountsArePlainWholeNumbers) {
    // Index 1 is the Pebbles counter. A negative amount keeps its minus sign, and a million gets
    // no separators.
    counters[1]->SetUIText(-250);
    EXPECT_EQ(Shown(Status::Pebbles), "-250");
    counters[1]->SetUIText(1000000);
    EXPECT_EQ(Shown(Status::Pebbles), "1000000");
}
