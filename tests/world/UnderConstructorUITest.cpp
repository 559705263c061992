/*
 * Tests the under-construction panel through the static hooks of StaticConstructionUI, the way a
 * building site reaches it. The fixture puts one panel in its own scene, points the static runtime
 * timer at a fake clock and records the open and close announcements. Apart from the destruction
 * test, the tests open the panel with OpenAsSite, then click a button, tick the clock or read the
 * widgets, and compare texts, counters and announcements. The parameterised test at the end checks
 * the size the icon is fitted to.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>
#include <vector>

#include "ConstructionTestSupport.h"
#include "core/StaticConstructionUI.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "world/UnderConstructorUI.h"

using ConstructionTest::FakeClock;
using ConstructionTest::Panel;
using Mirewick::StaticInterface;
using Mirewick::World::StaticConstructionUI;
using Mirewick::World::UnderConstructorUI;
using Events = Mirewick::StaticEventsManager;

namespace {

/// The panel alone in a scene, its hooks installed, the clock at runtime second 100.
struct UnderConstructorUITest : ::testing::Test {
    UnderConstructorUITest() {
        // The events are initialised before the subscription is made on them. The step comes last,
        // so that the clock and the listener are in place when the scene first advances.
        Events::Initialize();
        StaticInterface::RuntimeTimerController = &clock;
        clock.runtime = 100;
        announcements =
            Events::OnPanelActiveStateChange.Subscribe([this](bool open) { announced.push_back(open); });
        driver.Advance(1);
    }
    // The static pointer refers to the clock member, which dies with the fixture, so it is cleared
    // before the members are destroyed.
    ~UnderConstructorUITest() override { StaticInterface::RuntimeTimerController = nullptr; }

    /// Opens the panel as a site does: fill, open, hand over the speed-up.
    void OpenAsSite(const Engine::Sprite& icon, float full, float finish) {
        StaticConstructionUI::SetBuildingConstruction("Stone Works", &icon, full, finish);
        StaticConstructionUI::SetActiveUI(true, [this] { ++closeActions; });
        StaticConstructionUI::SetSpeedUpConstructionButtonAction([this] { ++speedUps; });
    }

    FakeClock clock;
    // The driver and the panel are built from the scene, so it is declared before them and
    // destroyed after them.
    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene};
    Panel panel{scene};
    Engine::Sprite stoneWorks{"buildings/StoneWorks_2.svg", {256, 352}};
    std::vector<bool> announced;
    Engine::Subscription announcements;
    int closeActions = 0;
    int speedUps = 0;
};

struct IconCase {
    Engine::Vec2Int pixels;
    Engine::Vec2 fitted;
};

// GoogleTest finds this by argument-dependent lookup when it prints a case; nothing here calls it
// by name, hence the attribute.
[[maybe_unused]] void PrintTo(const IconCase& c, std::ostream* os) {
    *os << "pixels " << ::testing::PrintToString(c.pixels) << ", fitted "
        << ::testing::PrintToString(c.fitted);
}

struct UnderConstructorUIIcon : UnderConstructorUITest, ::testing::WithParamInterface<IconCase> {};

}  // namespace

TEST_F(UnderConstructorUITest, ShowsTheBuildingAndTheTimeLeftWhenASiteOpensIt) {
    // Finishing at second 145 with the clock at 100 leaves the 45 seconds expected below.
    OpenAsSite(stoneWorks, 600.0f, 145.0f);
    EXPECT_TRUE(panel.component->IsPanelShowing());
    EXPECT_EQ(panel.openings, 1);
    EXPECT_EQ(panel.title->Text(), "Stone Works\n(Under Construction)");
    EXPECT_EQ(panel.icon->GetSprite(), stoneWorks);
    EXPECT_EQ(panel.timerText->Text(), "00 m : 45 s");
    EXPECT_EQ(announced, (std::vector<bool>{true}));
}

TEST_F(UnderConstructorUITest, FollowsTheRuntimeTickOnlyWhileOpen) {
    // The finish is second 3800, so at 101 there are 3699 seconds left: 1 hour, 1 minute and 39
    // seconds, of which the text keeps hours and minutes.
    OpenAsSite(stoneWorks, 7200.0f, 100.0f + 3700.0f);
    clock.Tick(101);
    EXPECT_EQ(panel.timerText->Text(), "01 h : 01 m");
    // The slider stands at the runtime second itself, not at the seconds left.
    EXPECT_FLOAT_EQ(panel.slider->Value(), 101.0f);

    panel.close->Click();
    // At 200 there are 3600 seconds left, which is 1 hour and 0 minutes, so the unchanged text
    // proves that the closed panel ignored this tick.
    clock.Tick(200);
    EXPECT_EQ(panel.timerText->Text(), "01 h : 01 m");
}

TEST_F(UnderConstructorUITest, ClosingRunsTheSitesCloseActionOnce) {
    OpenAsSite(stoneWorks, 600.0f, 145.0f);
    ASSERT_TRUE(panel.close->Click());
    EXPECT_FALSE(panel.component->IsPanelShowing());
    EXPECT_EQ(closeActions, 1);

    // A site finishing afterwards closes it again: nothing is announced over other panels.
    StaticConstructionUI::SetActiveUI(false, nullptr);
    EXPECT_EQ(closeActions, 1);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

TEST_F(UnderConstructorUITest, SpeedUpRunsTheActionGivenLast) {
    OpenAsSite(stoneWorks, 600.0f, 145.0f);
    int otherSite = 0;
    // Replaces the action OpenAsSite handed over, so the click must leave speedUps at 0.
    StaticConstructionUI::SetSpeedUpConstructionButtonAction([&] { ++otherSite; });
    ASSERT_TRUE(panel.speedUp->Click());
    EXPECT_EQ(speedUps, 0);
    EXPECT_EQ(otherSite, 1);
}

TEST_F(UnderConstructorUITest, TakesItsHooksBackWhenDestroyed) {
    // Without this check the test would also pass if the hooks had never been installed.
    ASSERT_TRUE(StaticConstructionUI::SetActiveUI);
    panel.component->Object().Destroy();
    driver.Advance(1);
    EXPECT_FALSE(StaticConstructionUI::SetActiveUI);
    EXPECT_FALSE(StaticConstructionUI::SetBuildingConstruction);
    EXPECT_FALSE(StaticConstructionUI::SetSpeedUpConstructionButtonAction);
}

TEST_P(UnderConstructorUIIcon, FitsTheIconBetweenTheBounds) {
    const Engine::Sprite icon("buildings/icon.svg", GetParam().pixels);
    OpenAsSite(icon, 600.0f, 145.0f);
    EXPECT_NEAR(panel.icon->Layout().size.x, GetParam().fitted.x, 0.01f);
    EXPECT_NEAR(panel.icon->Layout().size.y, GetParam().fitted.y, 0.01f);
}

// Both sides are scaled by the same factor, which keeps the proportions. A shrink is 0.9: 256 x
// 352 times 0.9 cubed (0.729) gives 186.624 x 256.608. For 128 x 224, six growths of 1.1 and five
// shrinks make about 1.0461, hence 133.899 x 234.324.
INSTANTIATE_TEST_SUITE_P(BuildingArt, UnderConstructorUIIcon,
                         ::testing::Values(IconCase{{256, 224}, {256.0f, 224.0f}},      // fits as it is
                                           IconCase{{256, 352}, {186.624f, 256.608f}},  // three shrinks
                                           IconCase{{384, 480}, {204.073f, 255.092f}},  // six shrinks
                                           IconCase{{128, 224}, {133.899f, 234.324f}},  // grows, then shrinks
                                           IconCase{{0, 0}, {0.0f, 0.0f}}),
                         CaseNames::ByPrintedForm());  // no picture: left alone
