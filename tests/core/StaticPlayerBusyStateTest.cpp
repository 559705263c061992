/*
 * Drives the player's busy state through the event lists that feed it. Raising a channel with a
 * bool stores that value in one static flag, and the player counts as busy while at least one of
 * the four flags is true. Lists and flags are shared between tests, so the fixture sets both up
 * afresh before each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StaticEventsManager.h"
#include "core/StaticPlayerBusyState.h"

using namespace Mirewick;
using Mirewick::World::StaticPlayerBusyState;

namespace {

struct BusyStateFixture : ::testing::Test {
    BusyStateFixture() {
        // The lists have to exist first: the busy state joins them in its own Initialize, and an
        // EventList that was not created ignores joins.
        StaticEventsManager::Initialize();
        StaticPlayerBusyState::Initialize();
    }
    static bool Busy() { return StaticPlayerBusyState::IsPlayerBusyNow(); }
};

struct BusyChannelCase {
    std::string name;
    // The list and the flag are static, so these addresses hold although the cases are built
    // before a fixture runs.
    Engine::EventList<bool>* channel;
    bool* flag;
};

[[maybe_unused]] void PrintTo(const BusyChannelCase& c, std::ostream* os) {
    *os << c.name;
}

struct BusyChannelTest : BusyStateFixture, ::testing::WithParamInterface<BusyChannelCase> {};

}  // namespace

TEST_P(BusyChannelTest, ChannelPayloadSetsItsFlagAndTheBusyState) {
    const BusyChannelCase& c = GetParam();
    EXPECT_FALSE(Busy());

    c.channel->Invoke(true);
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(Busy());

    c.channel->Invoke(false);
    EXPECT_FALSE(*c.flag);
    EXPECT_FALSE(Busy());
}

INSTANTIATE_TEST_SUITE_P(
    EachChannel, BusyChannelTest,
    ::testing::Values(BusyChannelCase{"Panel", &StaticEventsManager::OnPanelActiveStateChange,
                                      &StaticPlayerBusyState::isPanelActive},
                      BusyChannelCase{"Editing", &StaticEventsManager::OnEditingModeStateChanged,
                                      &StaticPlayerBusyState::isEditingModeActive},
                      BusyChannelCase{"Landscaping", &StaticEventsManager::OnLandscapingMode,
                                      &StaticPlayerBusyState::isLandscapingModeActive},
                      BusyChannelCase{"Tutorial", &StaticEventsManager::OnPlayerUnderTutorialState,
                                      &StaticPlayerBusyState::isUnderTutorialState}),
    [](const ::testing::TestParamInfo<BusyChannelCase>& info) { return info.param.name; });

TEST_F(BusyStateFixture, EachFlagHoldsTheLastPayloadWithoutCountingPanels) {
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);  // the first panel is still open
    // A payload overwrites the flag, so true, true, false ends at false.
    EXPECT_FALSE(StaticPlayerBusyState::isPanelActive);
    EXPECT_FALSE(Busy());
}

TEST_F(BusyStateFixture, StaysBusyUntilEveryFlagIsClear) {
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    StaticEventsManager::OnPlayerUnderTutorialState.Invoke(true);
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    // Editing is over, but the tutorial flag alone keeps the state busy.
    EXPECT_TRUE(Busy());
    StaticEventsManager::OnPlayerUnderTutorialState.Invoke(false);
    EXPECT_FALSE(Busy());
}

TEST_F(BusyStateFixture, ANewSceneStartsWithEveryFlagClear) {
    StaticEventsManager::OnLandscapingMode.Invoke(true);
    // This replaces the lists and drops the busy state's listeners, so the next call has to join
    // again as well as clear the flags.
    StaticEventsManager::Initialize();
    StaticPlayerBusyState::Initialize();
    EXPECT_FALSE(StaticPlayerBusyState::isLandscapingModeActive);
    EXPECT_FALSE(Busy());

    StaticEventsManager::OnLandscapingMode.Invoke(true);  // joined the new lists once more
    EXPECT_TRUE(Busy());
}
