/*
 * Checks the wallet's payment and income rules and how the currency record is saved and loaded.
 * The wallet is called through static functions on a record the fixture owns, so a test binds the
 * record, makes its calls and then compares the balances and the ordered list of announcements.
 * The payment and income rules are tables of cases run by one parameterised body each. The store
 * tests use other fixtures and work on the record directly, with no wallet bound.
 */
#include "persistence/PlayerWallet.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using Currency = PaymentCurrency::Currency_ID;

PaymentCurrency P(std::int32_t price) {
    return {Currency::Pebbles, price};
}
PaymentCurrency S(std::int32_t price) {
    return {Currency::ShinyPebbles, price};
}
// Makes an entry that belongs to neither balance, for the cases that expect such entries to be
// passed over.
PaymentCurrency N(std::int32_t price) {
    return {Currency::None, price};
}

/// A wallet on its own record, with every announcement written down in order.
class PlayerWalletTest : public ::testing::Test {
protected:
    // All four handlers append to one list, which lets a test check the order across the two
    // currencies. The "init" texts keep the announcement of a binding apart from that of a change.
    void SetUp() override {
        StaticEventsManager::Initialize();
        _subscriptions.push_back(StaticEventsManager::OnPlayerPebblesInitialize.Subscribe(
            [this](int v) { events.push_back("P init " + std::to_string(v)); }));
        _subscriptions.push_back(StaticEventsManager::OnPlayerShinyPebblesInitialize.Subscribe(
            [this](int v) { events.push_back("S init " + std::to_string(v)); }));
        _subscriptions.push_back(StaticEventsManager::OnPlayerPebblesUpdate.Subscribe(
            [this](int v) { events.push_back("P " + std::to_string(v)); }));
        _subscriptions.push_back(StaticEventsManager::OnPlayerShinyPebblesUpdate.Subscribe(
            [this](int v) { events.push_back("S " + std::to_string(v)); }));
    }
    // The wallet's binding is static while the record is a fixture member, so it has to be
    // released before the record is destroyed. This also runs after a test that never bound the
    // record.
    void TearDown() override { PlayerWallet::Release(record); }

    // Balances are set before Initialize so that the wallet starts from them. Clearing afterwards
    // drops the two init announcements and leaves only what the calls under test cause.
    void Start(std::int32_t pebbles, std::int32_t shiny) {
        record.PlayerPebbles = pebbles;
        record.PlayerShinyPebbles = shiny;
        PlayerWallet::Initialize(record);
        events.clear();
    }

    PlayerCurrencyData record;
    std::vector<std::string> events;

private:
    // Kept as a member so the subscriptions last for the whole test. Being declared after events,
    // which the handlers write to, it is destroyed before it.
    std::vector<Engine::Subscription> _subscriptions;
};

TEST_F(PlayerWalletTest, InitializeAnnouncesBothBalancesPebblesFirst) {
    PlayerWallet::Initialize(record);
    EXPECT_EQ(events, (std::vector<std::string>{"P init 5000", "S init 50"}));
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), PlayerCurrencyData::STARTING_PLAYER_PEBBLES);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), PlayerCurrencyData::STARTING_PLAYER_SHINY_PEBBLES);
}

// The events are compared exactly, so an empty list asserts that nothing was announced.
struct PaymentCase {
    const char* name;
    std::int32_t pebbles, shiny;
    std::vector<PaymentCurrency> price;
    bool taken;
    std::int32_t pebblesAfter, shinyAfter;
    std::vector<std::string> events;
};

// GoogleTest finds this overload through the namespace of the case type and prints the name when a
// case fails.
[[maybe_unused]] void PrintTo(const PaymentCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerWalletPayment : public PlayerWalletTest, public ::testing::WithParamInterface<PaymentCase> {};

// Balances are read from the record and not through the wallet's getters, so the test proves the
// bound record itself was changed.
TEST_P(PlayerWalletPayment, FollowsThePaymentRules) {
    const PaymentCase& c = GetParam();
    Start(c.pebbles, c.shiny);
    EXPECT_EQ(PlayerWallet::IsPurchasePayment(c.price), c.taken);
    EXPECT_EQ(record.PlayerPebbles, c.pebblesAfter);
    EXPECT_EQ(record.PlayerShinyPebbles, c.shinyAfter);
    EXPECT_EQ(events, c.events);
}

// Each entry is checked alone, but only the last one per currency is taken: with 1000 pebbles, 300
// then 200 leaves 800, while with 250 the same list is refused because of the 300. A refusal
// leaves both balances untouched, even if the other currency would have sufficed. Pebbles are
// announced first whatever the order of the price.
INSTANTIATE_TEST_SUITE_P(
    PlayerWallet, PlayerWalletPayment,
    ::testing::Values(
        PaymentCase{"ExactlyAffordable", 300, 0, {P(300)}, true, 0, 0, {"P 0"}},
        PaymentCase{"BothCurrencies", 1000, 20, {S(5), P(100)}, true, 900, 15, {"P 900", "S 15"}},
        PaymentCase{"TooFewPebblesTakesNoShiny", 400, 20, {S(10), P(500)}, false, 400, 20, {}},
        PaymentCase{"TooFewShinyTakesNoPebbles", 1000, 5, {P(100), S(10)}, false, 1000, 5, {}},
        PaymentCase{"OnlyNone", 10, 10, {N(100)}, true, 10, 10, {}},
        PaymentCase{"EmptyPrice", 10, 10, {}, true, 10, 10, {}},
        PaymentCase{"FreeEntry", 10, 10, {P(0)}, true, 10, 10, {}},
        PaymentCase{"NegativeEntryTakesNothing", 10, 10, {P(-50)}, true, 10, 10, {}},
        PaymentCase{"SeveralEntriesOnlyTheLastIsTaken", 1000, 0, {P(300), P(200)}, true, 800, 0, {"P 800"}},
        PaymentCase{"SeveralEntriesEachIsChecked", 250, 0, {P(300), P(200)}, false, 250, 0, {}},
        PaymentCase{"SeveralShinyEntries", 0, 30, {S(10), S(25)}, true, 0, 5, {"S 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct IncomeCase {
    const char* name;
    std::vector<PaymentCurrency> income;
    std::int32_t pebblesAfter, shinyAfter;
    std::vector<std::string> events;
};

[[maybe_unused]] void PrintTo(const IncomeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerWalletIncome : public PlayerWalletTest, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(PlayerWalletIncome, FollowsTheIncomeRules) {
    const IncomeCase& c = GetParam();
    Start(5000, 50);
    PlayerWallet::PlayerIncome(c.income);
    EXPECT_EQ(record.PlayerPebbles, c.pebblesAfter);
    EXPECT_EQ(record.PlayerShinyPebbles, c.shinyAfter);
    EXPECT_EQ(events, c.events);
}

// Income also uses the last entry per currency: 100 then 40 gives 5040, and 100 then 0 adds
// nothing. Negative amounts are ignored, so income cannot lower a balance, and an unchanged
// balance is not announced.
INSTANTIATE_TEST_SUITE_P(
    PlayerWallet, PlayerWalletIncome,
    ::testing::Values(IncomeCase{"OnlyShiny", {P(0), S(5)}, 5000, 55, {"S 55"}},
                      IncomeCase{"PebblesAnnouncedFirst", {S(3), P(7)}, 5007, 53, {"P 5007", "S 53"}},
                      IncomeCase{"LastEntryCounts", {P(100), P(40)}, 5040, 50, {"P 5040"}},
                      IncomeCase{"LastEntryCountsEvenWhenZero", {P(100), P(0)}, 5000, 50, {}},
                      IncomeCase{"NegativeIgnored", {P(-10), S(-1)}, 5000, 50, {}},
                      IncomeCase{"NoneIgnored", {N(100)}, 5000, 50, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A true result is no promise that the payment will succeed: a price of 10 shiny passes this check
// with 5 in the wallet. Pebble entries are each compared with the balance, so 101 against 100
// fails although the 50 before it fits.
TEST_F(PlayerWalletTest, AffordabilityCheckLooksAtPebblesOnly) {
    Start(100, 5);
    EXPECT_TRUE(PlayerWallet::CheckingIsValidPayment(std::vector{S(10)}));
    EXPECT_FALSE(PlayerWallet::IsPurchasePayment(std::vector{S(10)}))
        << "the payment itself checks ShinyPebbles";
    EXPECT_TRUE(PlayerWallet::CheckingIsValidPayment(std::vector{P(100), S(1)}));
    EXPECT_FALSE(PlayerWallet::CheckingIsValidPayment(std::vector{P(50), P(101)}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(record.PlayerPebbles, 100);
}

TEST_F(PlayerWalletTest, IncomeStopsAtTheLargestBalance) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    // Five below the limit, an income of 10 would overflow. The balance stops at the maximum, and
    // the announcement carries that capped value.
    Start(MAX - 5, 0);
    Engine::LogCapture log;
    PlayerWallet::PlayerIncome(std::vector{P(10)});
    EXPECT_EQ(record.PlayerPebbles, MAX) << "no wrap-around into a debt";
    EXPECT_EQ(events, (std::vector<std::string>{"P " + std::to_string(MAX)}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "limit"));
}

// Start is not called, so no record is bound, and even a free price that the table above accepts
// is refused. This relies on earlier tests having released their records.
TEST_F(PlayerWalletTest, WithoutARecordEverythingIsRefused) {
    Engine::LogCapture log;
    EXPECT_FALSE(PlayerWallet::IsPurchasePayment(std::vector{P(0)}));
    EXPECT_FALSE(PlayerWallet::CheckingIsValidPayment(std::vector{P(0)}));
    PlayerWallet::PlayerIncome(std::vector{P(10)});
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "before the wallet was initialised"));
}

using PlayerCurrencyDataTest = SaveTestSupport::StoreFixture;

TEST_F(PlayerCurrencyDataTest, BalancesGoThroughTheStore) {
    PlayerCurrencyData fresh;
    EXPECT_EQ(fresh.PlayerPebbles, 5000);
    EXPECT_EQ(fresh.PlayerShinyPebbles, 50);
    fresh.LoadData();
    EXPECT_EQ(fresh.PlayerPebbles, 0) << "a saved game without balances has none";
    EXPECT_EQ(fresh.PlayerShinyPebbles, 0);

    PlayerCurrencyData saved;
    saved.PlayerPebbles = 1234;
    saved.PlayerShinyPebbles = 7;
    saved.SaveData();
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving()) << "saving the record requests no write";
    // Saving the record only fills the store, so the flush has to come before the restart for the
    // values to be read back.
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    PlayerCurrencyData loaded;
    loaded.LoadData();
    EXPECT_EQ(loaded.PlayerPebbles, 1234);
    EXPECT_EQ(loaded.PlayerShinyPebbles, 7);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 1234);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Shiny_Pebbles_Data_Key"), 7);
}

struct StoredBalance {
    const char* name;
    std::int32_t pebbles;
    std::int32_t shiny;
    std::int32_t loadedPebbles;
    std::int32_t loadedShiny;
    const char* warnedKey;  // null: no warning
};

[[maybe_unused]] void PrintTo(const StoredBalance& c, std::ostream* os) {
    *os << c.name;
}

class PlayerCurrencyDataLoad : public SaveTestSupport::StoreFixture,
                               public ::testing::WithParamInterface<StoredBalance> {};

TEST_P(PlayerCurrencyDataLoad, ANegativeBalanceLoadsAsNothingAndIsNamed) {
    const StoredBalance& c = GetParam();
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", c.pebbles);
    StaticJsonPrefs::SetInt("Player_Shiny_Pebbles_Data_Key", c.shiny);
    Engine::LogCapture log;
    PlayerCurrencyData loaded;
    loaded.LoadData();
    EXPECT_EQ(loaded.PlayerPebbles, c.loadedPebbles);
    EXPECT_EQ(loaded.PlayerShinyPebbles, c.loadedShiny);
    if (c.warnedKey != nullptr) {
        // The key is matched with its quotes, so a longer key that merely contains it would not
        // count.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("\"") + c.warnedKey + "\""));
    } else {
        EXPECT_TRUE(log.Entries().empty());
    }
}

constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();

// The balances are judged separately: -1 pebbles loads as 0 while the 7 shiny beside it stay.
INSTANTIATE_TEST_SUITE_P(
    PlayerCurrencyData, PlayerCurrencyDataLoad,
    ::testing::Values(StoredBalance{"Plain", 1234, 7, 1234, 7, nullptr},
                      StoredBalance{"LargestBalancesStay", INT_MAX32, INT_MAX32, INT_MAX32, INT_MAX32,
                                    nullptr},
                      StoredBalance{"NegativePebbles", -1, 7, 0, 7, "Player_Pebbles_Data_Key"},
                      StoredBalance{"SmallestShiny", 10, INT_MIN32, 10, 0, "Player_Shiny_Pebbles_Data_Key"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Mirewick
