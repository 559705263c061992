/*
 * Checks the arithmetic that decides, from a pond's tiles, its produced frogs and the seconds
 * since its anchor, how many frogs appear at once and when the rest follow. Each table row carries
 * the inputs and the expected plan; the single test body calls Plan once per row and compares the
 * results field by field. A further check ties the moved anchor, the produced count and the first
 * delay together, so a plan whose fields disagree with each other fails as well. No clock or scene
 * is needed, because time enters as a plain number of seconds.
 */
#include "ponds/PondSummonSchedule.h"

#include <gtest/gtest.h>

#include "CaseNames.h"

#include <ostream>
#include <string>

using Mirewick::World::PondSummonSchedule;

namespace {

// The rows of the table fill this by position, so adding or moving a field means changing every
// row to match.
struct ScheduleCase {
    std::string name;
    int tiles;
    int produced;
    double secondsPerFrog;
    double secondsSinceAnchor;
    int frogsInWorld;
    // Expected.
    int spawnNow;
    int toSchedule;
    // Whole seconds from now to the first summon still to come, cut down and not rounded: an
    // interval of 45.7 gives 45. It is 0 when nothing is left to schedule.
    int firstTimeDiff;
    // Includes the frogs in spawnNow and those already in town: with 1 produced and 1 more due
    // after 700 s it is 2.
    int frogSpawnedCount;
    // The anchor moves forward by whole intervals and is given relative to now: 1300 s after
    // buying, two intervals of 600 s have passed, so 1200 - 1300 = -100.
    double anchorFromNow;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row prints its name instead of
// its raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class SummonScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

}  // namespace

TEST_P(SummonScheduleTest, SpawnsWhatIsDueAndSchedulesTheRest) {
    const ScheduleCase& c = GetParam();
    const PondSummonSchedule plan =
        PondSummonSchedule::Plan(c.tiles, c.produced, c.secondsPerFrog, c.secondsSinceAnchor, c.frogsInWorld);
    EXPECT_EQ(plan.spawnNow, c.spawnNow);
    EXPECT_EQ(plan.toSchedule, c.toSchedule);
    EXPECT_EQ(plan.firstTimeDiff, c.firstTimeDiff);
    EXPECT_EQ(plan.frogSpawnedCount, c.frogSpawnedCount);
    EXPECT_NEAR(plan.anchorFromNow, c.anchorFromNow, 1e-6);
    // The anchor and the produced count always describe the same last due time.
    if (c.secondsPerFrog >= 1.0 && plan.toSchedule > 0) {
        // For the 1300 s row this is -100 + 600 * (4 - 2) = 1100, and the schedule ends at 500 + 1
        // * 600 = 1100 as well. The tolerance of one second covers the cut-off fraction: the 45.7
        // s row gives 319.9 against 319.2.
        const double lastDue = plan.anchorFromNow + c.secondsPerFrog * (c.tiles - plan.frogSpawnedCount);
        EXPECT_NEAR(lastDue, plan.firstTimeDiff + (plan.toSchedule - 1) * c.secondsPerFrog, 1.0);
    }
}

// A four-tile pond with a frog every 600 s; the anchor is the purchase unless said otherwise.
INSTANTIATE_TEST_SUITE_P(
    Table, SummonScheduleTest,
    ::testing::Values(
        ScheduleCase{"bought now: every frog is still to come, the first one interval away", 4, 0, 600.0, 0.0,
                     0, 0, 4, 600, 0, 0.0},
        ScheduleCase{"loaded 300 s after buying: four to come, the first after 300 s", 4, 0, 600.0, 300.0, 0,
                     0, 4, 300, 0, -300.0},
        ScheduleCase{"loaded 1300 s after buying: two came while away, two to come", 4, 0, 600.0, 1300.0, 0,
                     2, 2, 500, 2, -100.0},
        ScheduleCase{"loaded exactly when the last one was due: all four are there", 4, 0, 600.0, 2400.0, 0,
                     4, 0, 0, 4, 0.0},
        ScheduleCase{"loaded 3000 s after buying: every frog came while away", 4, 0, 600.0, 3000.0, 0, 4, 0,
                     0, 4, -600.0},
        ScheduleCase{"loaded a year later: still four frogs, not one more", 4, 0, 600.0, 3.15e7, 0, 4, 0, 0,
                     4, 2400.0 - 3.15e7},
        ScheduleCase{"produced ones come back at start-up with the due ones", 4, 1, 600.0, 700.0, 0, 2, 2,
                     500, 2, -100.0},
        ScheduleCase{"enlarged with four frogs in town: the two new ones are to come", 6, 4, 600.0, 0.0, 4, 0,
                     2, 600, 4, 0.0},
        ScheduleCase{"enlarged while summoning, the frogs in town counted", 6, 1, 600.0, 0.0, 1, 0, 5, 600, 1,
                     0.0},
        ScheduleCase{"a date in the future counts as now", 4, 0, 600.0, -5000.0, 0, 0, 4, 600, 0, 0.0},
        ScheduleCase{"an interval that is no binary fraction gains no extra summon", 7, 0, 45.7, 0.0, 0, 0, 7,
                     45, 0, 0.0},
        ScheduleCase{"an unknown interval brings every frog at once", 3, 0, 0.0, 0.0, 0, 3, 0, 0, 3, 0.0},
        ScheduleCase{"more produced than tiles (a damaged save) counts as full", 2, 5, 600.0, 0.0, 0, 2, 0, 0,
                     2, 0.0},
        ScheduleCase{"a pond with no tiles summons nothing", 0, 0, 600.0, 0.0, 0, 0, 0, 0, 0, 0.0}),
    CaseNames::ByName());
