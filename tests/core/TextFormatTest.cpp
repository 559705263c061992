/*
 * Pins down how a number of seconds becomes text. Both duration formats show two neighbouring
 * units, drop the rest without rounding and read a negative time as zero. They differ in padding,
 * in the point where hours take over and in the largest unit: TwoUnitDuration goes up to days,
 * CompactDuration stops at hours.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>

#include "core/TextFormat.h"

using Mirewick::TextFormat;

namespace {

struct DurationCase {
    double seconds;
    std::string withLetters;
    std::string withoutLetters;
};

[[maybe_unused]] void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << "seconds " << ::testing::PrintToString(c.seconds) << ", withLetters "
        << ::testing::PrintToString(c.withLetters) << ", withoutLetters "
        << ::testing::PrintToString(c.withoutLetters);
}

struct TwoUnitDurationTest : ::testing::TestWithParam<DurationCase> {};

struct CompactCase {
    double seconds;
    std::string text;
};

[[maybe_unused]] void PrintTo(const CompactCase& c, std::ostream* os) {
    *os << "seconds " << ::testing::PrintToString(c.seconds) << ", text " << ::testing::PrintToString(c.text);
}

struct CompactDurationTest : ::testing::TestWithParam<CompactCase> {};

}  // namespace

TEST(TextFormatPadding, LeadingZeroOnlyBelowTen) {
    EXPECT_EQ(TextFormat::PadTwoDigits(0), "00");
    EXPECT_EQ(TextFormat::PadTwoDigits(9), "09");
    EXPECT_EQ(TextFormat::PadTwoDigits(10), "10");
    EXPECT_EQ(TextFormat::PadTwoDigits(59), "59");
    // Two digits is a minimum width, so 125 comes out whole.
    EXPECT_EQ(TextFormat::PadTwoDigits(125), "125");
}

TEST_P(TwoUnitDurationTest, UnitsChosenBySize) {
    const DurationCase& c = GetParam();
    // Without letters the unit cannot be told from the text: 60 s and 3601 s both read "01 : 00".
    EXPECT_EQ(TextFormat::TwoUnitDuration(c.seconds, true), c.withLetters) << c.seconds << " s";
    EXPECT_EQ(TextFormat::TwoUnitDuration(c.seconds, false), c.withoutLetters) << c.seconds << " s";
}

// A larger unit takes over only above its own length: 86400 s stays at 24 h, while 90061 s = 86400
// + 3600 + 61 gives 1 d and 1 h and drops the last 61 s. The 59.9 case shows the fraction being
// cut off.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, TwoUnitDurationTest,
    ::testing::Values(
        DurationCase{0, "00 m : 00 s", "00 : 00"}, DurationCase{45, "00 m : 45 s", "00 : 45"},
        DurationCase{59, "00 m : 59 s", "00 : 59"}, DurationCase{59.9, "00 m : 59 s", "00 : 59"},
        DurationCase{60, "01 m : 00 s", "01 : 00"}, DurationCase{270, "04 m : 30 s", "04 : 30"},
        DurationCase{3599, "59 m : 59 s", "59 : 59"},
        // Exactly an hour is not above an hour.
        DurationCase{3600, "60 m : 00 s", "60 : 00"}, DurationCase{3601, "01 h : 00 m", "01 : 00"},
        DurationCase{86399, "23 h : 59 m", "23 : 59"}, DurationCase{86400, "24 h : 00 m", "24 : 00"},
        DurationCase{90061, "01 d : 01 h", "01 : 01"}, DurationCase{104400, "01 d : 05 h", "01 : 05"},
        DurationCase{12 * 86400, "12 d : 00 h", "12 : 00"},
        // A wait that is already over reads as zero.
        DurationCase{-30, "00 m : 00 s", "00 : 00"}),
    CaseNames::ByPrintedForm());

TEST_P(CompactDurationTest, HoursFromAnHourUpOtherwiseMinutesAndSeconds) {
    EXPECT_EQ(TextFormat::CompactDuration(GetParam().seconds), GetParam().text) << GetParam().seconds << " s";
}

// Here 3600 s itself already switches to hours, and hours run on past 24: 93780 s = 26 × 3600 +
// 180 gives 26h:3m. In 7627 s = 2 × 3600 + 7 × 60 + 7 the last 7 s are dropped.
INSTANTIATE_TEST_SUITE_P(EdgeValues, CompactDurationTest,
                         ::testing::Values(CompactCase{0, "0m:0s"}, CompactCase{59, "0m:59s"},
                                           CompactCase{60, "1m:0s"}, CompactCase{307, "5m:7s"},
                                           CompactCase{3599, "59m:59s"}, CompactCase{3600, "1h:0m"},
                                           CompactCase{7627, "2h:7m"}, CompactCase{86399, "23h:59m"},
                                           CompactCase{86400, "24h:0m"}, CompactCase{93780, "26h:3m"},
                                           CompactCase{90061, "25h:1m"}, CompactCase{-90, "0m:0s"}),
                         CaseNames::ByPrintedForm());
