/*
 * Checks the bar over a building site: a countdown in the two leading time units and a fill that
 * grows as the building goes up. The bar comes from the map's own site template and gets its
 * anchor and full time through InitializeBarValue; the parameterised tests then feed a time left
 * to OnValueUpdate. Results are read back from the scene, as digit sprites and as the size of the
 * fill.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>

#include "ConstructionTestSupport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/ConstructorProgressionBar.h"
#include "world/MapBuilderConstructorTemplate.h"

using ConstructionTest::Countdown;
using Mirewick::World::ConstructorProgressionBar;
using Mirewick::World::MapBuilderConstructorTemplate;

namespace {

/// The site's authored bar, on its own: the site is never started.
struct ConstructorProgressionBarTest : ::testing::Test {
    // Declared first, since the references below are initialised in order and point into it. The
    // template has to hold the bar and an object named Fill: both lookups are dereferenced while
    // the fixture is built.
    Engine::Scene scene;
    Engine::SceneObject& site = scene.Instantiate(MapBuilderConstructorTemplate::Make());
    ConstructorProgressionBar& bar = *site.GetComponentInChildren<ConstructorProgressionBar>();
    Engine::SpriteRenderer& fill = *site.FindInTree("Fill")->GetComponent<Engine::SpriteRenderer>();
};

struct DigitsCase {
    float timeLeft;
    const char* countdown;
};

[[maybe_unused]] void PrintTo(const DigitsCase& c, std::ostream* os) {
    *os << "timeLeft " << ::testing::PrintToString(c.timeLeft) << ", countdown "
        << ::testing::PrintToString(c.countdown);
}

struct ConstructorProgressionBarDigits : ConstructorProgressionBarTest,
                                         ::testing::WithParamInterface<DigitsCase> {};

struct FillCase {
    double fullTime;
    float timeLeft;
    float width;
};

[[maybe_unused]] void PrintTo(const FillCase& c, std::ostream* os) {
    *os << "fullTime " << ::testing::PrintToString(c.fullTime) << ", timeLeft "
        << ::testing::PrintToString(c.timeLeft) << ", width " << ::testing::PrintToString(c.width);
}

struct ConstructorProgressionBarFill : ConstructorProgressionBarTest,
                                       ::testing::WithParamInterface<FillCase> {};

}  // namespace

TEST_P(ConstructorProgressionBarDigits, ShowsTheTwoLeadingUnits) {
    // One full time serves every case, even the one with 9000000 seconds left, so the digits must
    // follow the time left alone.
    bar.InitializeBarValue({0.0f, 0.0f}, 200000.0);
    bar.OnValueUpdate(GetParam().timeLeft);
    EXPECT_EQ(Countdown(site), GetParam().countdown);
}

// A larger unit takes over only past its own length. In the last case the days are held at 99
// while the hours stay real: 104 days are 8985600 s, and the 14400 s over are 4 hours.
INSTANTIATE_TEST_SUITE_P(Units, ConstructorProgressionBarDigits,
                         ::testing::Values(DigitsCase{90061.0f, "01d01h"},  // 1 d 1 h 1 m 1 s
                                           DigitsCase{3600.0f, "60m00s"},  // exactly an hour stays in minutes
                                           DigitsCase{3601.0f, "01h00m"},  //
                                           DigitsCase{86400.0f, "24h00m"},  // exactly a day stays in hours
                                           DigitsCase{86401.0f, "01d00h"},  //
                                           DigitsCase{45.0f, "00m45s"},     //
                                           DigitsCase{59.9f, "00m59s"},     // whole seconds, rounded down
                                           DigitsCase{0.0f, "00m00s"},      //
                                           DigitsCase{-5.0f, "00m00s"},     // over: zero, not negative digits
                                           DigitsCase{9000000.0f, "99d04h"}
                                           // 104 days: two digit places hold 99
                                           ),
                         CaseNames::ByPrintedForm());

TEST_P(ConstructorProgressionBarFill, GrowsWithTheTimeBuilt) {
    // Has to come before the update: it fixes how much width one second is worth.
    bar.InitializeBarValue({0.0f, 0.0f}, GetParam().fullTime);
    bar.OnValueUpdate(GetParam().timeLeft);
    EXPECT_NEAR(bar.FilledWidth(), GetParam().width, 1e-4f);
    EXPECT_NEAR(fill.Size().x, GetParam().width, 1e-4f);
    EXPECT_FLOAT_EQ(fill.Size().y, ConstructorProgressionBar::FILLED_BAR_HEIGHT);
    EXPECT_EQ(fill.IsVisible(), GetParam().width > 0.0f);
}

// Of 100 s, each is worth 0.0262 units, so 75 s built give 1.965. With 130 s left the sum would be
// -0.786 and is held at 0.
INSTANTIATE_TEST_SUITE_P(Progress, ConstructorProgressionBarFill,
                         ::testing::Values(FillCase{100.0, 100.0f, 0.0f},   // just started
                                           FillCase{100.0, 25.0f, 1.965f},  // three quarters built
                                           FillCase{100.0, 0.0f, 2.62f},    // done: the full bar
                                           FillCase{100.0, 130.0f, 0.0f},   // more left than the level takes
                                           FillCase{0.0, 0.0f, 2.62f}),
                         CaseNames::ByPrintedForm());  // built in no time: complete

TEST_F(ConstructorProgressionBarTest, HangsHalfACellUnderTheAnchor) {
    // Half a cell down takes y from 4 to 3.5, while x stays at 3.
    bar.InitializeBarValue({3.0f, 4.0f}, 60.0);
    EXPECT_EQ(bar.Object().WorldPosition(), (Engine::Vec3{3.0f, 3.5f, 0.0f}));
    EXPECT_FLOAT_EQ(bar.SecondMultiply(), 2.62f / 60.0f);
}
