/*
 * Tests a calendar date and time held as ticks of a ten-millionth of a second, counted from 1
 * January of year 1. Values are built from parts, ticks, Unix seconds or text; parts and texts
 * that name no valid date give an empty optional, while AddSeconds stops at the ends of the
 * calendar instead. Make and ExpectParts are the helpers for going in and out, and ChronoTicks
 * works out the same ticks through std::chrono, so the calendar arithmetic is checked against a
 * second source.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"

using Engine::DateTime;

namespace {

// The time fields default to zero, so {2024, 3, 1} means midnight of that day.
struct Civil {
    int year, month, day, hour = 0, minute = 0, second = 0;
};

// Builds a value the test takes to be valid. A refused date is recorded as a failure and a default
// DateTime is returned, because gtest's ASSERT macros cannot be used in a function that returns a
// value.
DateTime Make(const Civil& c) {
    auto dt = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_TRUE(dt.has_value()) << c.year << "-" << c.month << "-" << c.day;
    return dt.value_or(DateTime{});
}

// The standard library's civil calendar, as an independent account of the same dates.
std::int64_t ChronoTicks(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days d =
        std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)};
    // sys_days counts days from 1970-01-01 and is negative before it, hence the epoch's ticks are
    // added. The count is widened to 64 bits before it is multiplied, since one day alone is
    // 864,000,000,000 ticks.
    return DateTime::UNIX_EPOCH_TICKS + std::int64_t(d.time_since_epoch().count()) * DateTime::TICKS_PER_DAY;
}

void ExpectParts(DateTime dt, const Civil& c) {
    EXPECT_EQ(dt.Year(), c.year);
    EXPECT_EQ(dt.Month(), c.month);
    EXPECT_EQ(dt.Day(), c.day);
    EXPECT_EQ(dt.Hour(), c.hour);
    EXPECT_EQ(dt.Minute(), c.minute);
    EXPECT_EQ(dt.Second(), c.second);
}

}  // namespace

TEST(DateTimeCalendar, LeapYearsFollowTheGregorianRules) {
    struct Case {
        int year;
        bool leap;
    };
    // 1900 and 2100 divide by 100 but not by 400 and are ordinary years; 2000 and 2400 divide by
    // 400 and are leap years. Each year is checked in three ways that must agree: the flag, the
    // length of February and whether 29 February can be built.
    const Case cases[] = {{1, false},   {4, true},    {100, false},  {400, true},  {1900, false},
                          {1996, true}, {2000, true}, {2023, false}, {2024, true}, {2100, false},
                          {2400, true}, {9996, true}, {9999, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
        EXPECT_EQ(DateTime::FromParts(c.year, 2, 29).has_value(), c.leap) << c.year;
    }
}

TEST(DateTimeCalendar, MonthLengthsOfAnOrdinaryYear) {
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(DateTime::DaysInMonth(2023, m), lengths[m - 1]) << m;
        EXPECT_TRUE(DateTime::FromParts(2023, m, lengths[m - 1], 23, 59, 59).has_value()) << m;
        EXPECT_FALSE(DateTime::FromParts(2023, m, lengths[m - 1] + 1).has_value()) << m;
    }
}

TEST(DateTimeCalendar, TheLastSecondOfAMonthRollsIntoTheNext) {
    struct Case {
        Civil last;
        Civil next;
    };
    const Case cases[] = {
        {{1900, 2, 28, 23, 59, 59}, {1900, 3, 1}},  {{2000, 2, 28, 23, 59, 59}, {2000, 2, 29}},
        {{2000, 2, 29, 23, 59, 59}, {2000, 3, 1}},  {{2023, 2, 28, 23, 59, 59}, {2023, 3, 1}},
        {{2024, 2, 29, 23, 59, 59}, {2024, 3, 1}},  {{2100, 2, 28, 23, 59, 59}, {2100, 3, 1}},
        {{2024, 4, 30, 23, 59, 59}, {2024, 5, 1}},  {{2024, 1, 31, 23, 59, 59}, {2024, 2, 1}},
        {{2023, 12, 31, 23, 59, 59}, {2024, 1, 1}}, {{1999, 12, 31, 23, 59, 59}, {2000, 1, 1}},
    };
    for (const Case& c : cases) {
        const DateTime last = Make(c.last);
        ExpectParts(last, c.last);
        const DateTime next = last.AddSeconds(1);
        EXPECT_EQ(next, Make(c.next)) << last.ToIsoText();
        ExpectParts(next, c.next);
        // Going back over the boundary must give the same last second again, so the step is
        // checked both ways.
        EXPECT_EQ(next.AddSeconds(-1), last);
    }
}

TEST(DateTimeCalendar, FarEndsOfTheCalendar) {
    const DateTime first = Make({1, 1, 1});
    EXPECT_EQ(first.Ticks(), 0);
    EXPECT_EQ(first.ToIsoText(), "0001-01-01 00:00:00");
    EXPECT_EQ(first.ToGeneralText(), "01/01/0001 00:00:00");
    // Days of the week count from Sunday as 0, the same numbering that c_encoding gives further
    // down.
    EXPECT_EQ(first.DayOfWeek(), 1);  // a Monday

    const DateTime last = Make({9999, 12, 31, 23, 59, 59});
    // MAX_TICKS is the last tick of the last second, so the start of that second lies 9,999,999
    // ticks before it.
    EXPECT_EQ(last.Ticks(), DateTime::MAX_TICKS - (DateTime::TICKS_PER_SECOND - 1));
    ExpectParts(DateTime(DateTime::MAX_TICKS), {9999, 12, 31, 23, 59, 59});
    EXPECT_EQ(last.ToIsoText(), "9999-12-31 23:59:59");
    EXPECT_EQ(last.ToGeneralText(), "12/31/9999 23:59:59");
    EXPECT_EQ(DateTime::Parse("9999-12-31 23:59:59"), last);
    EXPECT_EQ(DateTime::Parse("01/01/0001 00:00:00"), first);
}

TEST(DateTimeCalendar, OutOfRangePartsAreRefused) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Each row is spoiled by one part only, so a missing check on that part would let the row
    // through.
    const Case cases[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {-5, 1, 1, 0, 0, 0},    {2023, 0, 1, 0, 0, 0},
        {2023, 13, 1, 0, 0, 0}, {2023, 1, 0, 0, 0, 0},  {2023, 1, 32, 0, 0, 0}, {2023, 4, 31, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2023, 1, 1, 24, 0, 0},
        {2023, 1, 1, -1, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, 60}, {2023, 1, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
}

TEST(DateTimeCalendar, EveryDayOfAFourHundredYearCycleMatchesTheCivilCalendar) {
    // 2000-01-01 to 2399-12-31: every leap-year rule occurs, and the cycle repeats after it.
    int y = 2000, m = 1, d = 1;
    std::int64_t expectedTicks = Make({2000, 1, 1}).Ticks();
    int days = 0;
    unsigned weekday =
        std::chrono::weekday{std::chrono::sys_days{std::chrono::year{2000} / 1 / 1}}.c_encoding();
    while (y < 2400) {
        // A time other than midnight gives Date() something to cut off, and shows that the hour,
        // minute and second do not depend on the day.
        const auto dt = DateTime::FromParts(y, m, d, 12, 34, 56);
        // ASSERT ends the walk at the first wrong day; the dates after it would mostly repeat the
        // same error.
        ASSERT_TRUE(dt) << y << "-" << m << "-" << d;
        const DateTime midnight = dt->Date();
        ASSERT_EQ(midnight.Ticks(), expectedTicks) << y << "-" << m << "-" << d;
        ASSERT_EQ(midnight.Ticks(), ChronoTicks(y, m, d)) << y << "-" << m << "-" << d;
        ASSERT_EQ(dt->Year(), y);
        ASSERT_EQ(dt->Month(), m);
        ASSERT_EQ(dt->Day(), d);
        ASSERT_EQ(dt->Hour(), 12);
        ASSERT_EQ(dt->Minute(), 34);
        ASSERT_EQ(dt->Second(), 56);
        ASSERT_EQ(dt->DayOfWeek(), int(weekday)) << y << "-" << m << "-" << d;
        // The expected ticks grow by one day per round without looking at the date, so a skipped
        // or doubled day shows up at once.
        expectedTicks += DateTime::TICKS_PER_DAY;
        weekday = (weekday + 1) % 7;
        ++days;
        // The walk takes its month lengths from DaysInMonth, the function under test; the
        // ChronoTicks comparison and the day total below would expose a wrong length.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    // 400 × 365 = 146,000 days plus 97 leap days: 100 years divide by 4, less the 4 centuries,
    // plus the one that divides by 400.
    EXPECT_EQ(days, 146097);
    // Shifting by a whole cycle keeps the calendar: the same day 400 years later.
    EXPECT_EQ(Make({2400, 1, 1}).Ticks() - Make({2000, 1, 1}).Ticks(), 146097 * DateTime::TICKS_PER_DAY);
}

TEST(DateTimeCalendar, FirstDaysOfManyYearsMatchTheCivilCalendar) {
    // 7 shares no factor with 400, so the steps reach every place in the leap-year cycle while
    // testing only one year in seven.
    for (int year = 1; year <= 9999; year += 7) {
        ASSERT_EQ(Make({year, 1, 1}).Ticks(), ChronoTicks(year, 1, 1)) << year;
        ASSERT_EQ(Make({year, 12, 31}).Ticks(), ChronoTicks(year, 12, 31)) << year;
    }
}

TEST(DateTimeUnix, EpochAndConversions) {
    const DateTime epoch = Make({1970, 1, 1});
    EXPECT_EQ(epoch.Ticks(), 621355968000000000);
    EXPECT_EQ(epoch.Ticks(), DateTime::UNIX_EPOCH_TICKS);
    EXPECT_EQ(DateTime::FromUnixSeconds(std::int64_t{0}), epoch);
    EXPECT_EQ(DateTime::FromUnixSeconds(std::int64_t{1700000000}), Make({2023, 11, 14, 22, 13, 20}));
    // Negative seconds lie before the epoch: -86400 is exactly one day earlier.
    EXPECT_EQ(DateTime::FromUnixSeconds(std::int64_t{-86400}), Make({1969, 12, 31}));
    EXPECT_DOUBLE_EQ(Make({2023, 11, 14, 22, 13, 20}).ToUnixSeconds(), 1700000000.0);
    // Fractions of a second are kept: 1.5 s × 10,000,000 = 15,000,000 ticks.
    EXPECT_EQ(DateTime::FromUnixSeconds(1.5).Ticks(), DateTime::UNIX_EPOCH_TICKS + 15'000'000);
}

TEST(DateTimeArithmetic, AddSecondsAndSecondsSince) {
    const DateTime t = Make({2024, 2, 28, 22, 0, 0});
    // From 22:00 on 28 February, 2 of the 26 hours reach midnight and the other 24 use up the leap
    // day, which leaves 1 March at 00:00.
    EXPECT_EQ(t.AddSeconds(3600 * 26), Make({2024, 3, 1, 0, 0, 0}));
    // The span back to 28 February 2023 holds no 29 February, so 365 days are exactly one year.
    EXPECT_EQ(t.AddDays(-365), Make({2023, 2, 28, 22, 0, 0}));
    EXPECT_EQ(t.AddSeconds(0.25).Ticks(), t.Ticks() + 2'500'000);
    EXPECT_DOUBLE_EQ(t.AddSeconds(600).SecondsSince(t), 600.0);
    EXPECT_DOUBLE_EQ(t.SecondsSince(t.AddSeconds(600)), -600.0);
    // A long sum of whole seconds stays exact.
    DateTime u = t;
    // An error of a single tick in each step would add up to 100,000 ticks here and fail the
    // comparison.
    for (int i = 0; i < 100000; ++i) {
        u = u.AddSeconds(1);
    }
    EXPECT_EQ(u, t.AddSeconds(100000));
}

TEST(DateTimeArithmetic, AddSecondsStaysWithinTheCalendar) {
    const DateTime last(DateTime::MAX_TICKS);
    EXPECT_EQ(last.AddSeconds(1), last);
    // 0.000005 s is 50 ticks, but only 10 are left before the end, so the sum stops at the last
    // tick.
    EXPECT_EQ(DateTime(DateTime::MAX_TICKS - 10).AddSeconds(0.000005), last);
    // As ticks this amount is far beyond 64 bits, and converting such a double to an integer is
    // undefined in C++. The limit has to take effect before the conversion.
    EXPECT_EQ(Make({9999, 12, 31, 23, 59, 0}).AddSeconds(1e30), last);
    EXPECT_EQ(DateTime(0).AddSeconds(-1), DateTime(0));
    EXPECT_EQ(Make({2000, 1, 1}).AddSeconds(-1e30), DateTime(0));
    // NaN compares false with any bound, so range checks alone would not catch it; the expected
    // result is the unchanged date.
    EXPECT_EQ(Make({2000, 1, 1}).AddSeconds(std::numeric_limits<double>::quiet_NaN()), Make({2000, 1, 1}));
}

TEST(DateTimeText, BothFormsRoundTripToTheSecond) {
    struct Case {
        Civil when;
        const char* iso;
        const char* general;
    };
    // The ISO form runs year, month, day and the general form month, day, year. Year 45 is padded
    // to four digits in both.
    const Case cases[] = {
        {{2024, 2, 29, 7, 5, 9}, "2024-02-29 07:05:09", "02/29/2024 07:05:09"},
        {{2000, 12, 31, 23, 59, 59}, "2000-12-31 23:59:59", "12/31/2000 23:59:59"},
        {{1900, 3, 1, 0, 0, 0}, "1900-03-01 00:00:00", "03/01/1900 00:00:00"},
        {{2100, 2, 28, 12, 0, 1}, "2100-02-28 12:00:01", "02/28/2100 12:00:01"},
        {{45, 6, 7, 8, 9, 10}, "0045-06-07 08:09:10", "06/07/0045 08:09:10"},
    };
    for (const Case& c : cases) {
        const DateTime dt = Make(c.when);
        EXPECT_EQ(dt.ToIsoText(), c.iso);
        EXPECT_EQ(dt.ToGeneralText(), c.general);
        EXPECT_EQ(DateTime::Parse(c.iso), dt) << c.iso;
        EXPECT_EQ(DateTime::Parse(c.general), dt) << c.general;
    }
}

TEST(DateTimeText, RoundTripAcrossTheWholeRangeDropsOnlyTheFraction) {
    // A stride that is not a whole number of days, minutes or seconds visits every field value.
    const std::int64_t stride = 987'654'321'123'457;
    // This gives 3,195 samples, and the last step past MAX_TICKS still fits in 64 bits, so the
    // loop ends without overflow.
    for (std::int64_t ticks = 0; ticks <= DateTime::MAX_TICKS; ticks += stride) {
        const DateTime dt(ticks);
        // Neither text form carries a fraction, so the expected value is cut down to its whole
        // second.
        const DateTime whole(ticks - ticks % DateTime::TICKS_PER_SECOND);
        ASSERT_EQ(DateTime::Parse(dt.ToIsoText()), whole) << dt.ToIsoText();
        ASSERT_EQ(DateTime::Parse(dt.ToGeneralText()), whole) << dt.ToGeneralText();
    }
}

TEST(DateTimeText, AcceptedVariants) {
    const DateTime expected = Make({2024, 5, 6, 7, 8, 9});
    // Accepted around the plain forms are a T between date and time, one closing Z, surrounding
    // white space and a leading UTF-8 byte order mark; the slash form also takes single digits.
    // The mark is a separate literal because a hex escape would otherwise swallow the digits of
    // the year.
    const char* texts[] = {
        "2024-05-06 07:08:09",
        "2024-05-06T07:08:09",
        "2024-05-06T07:08:09Z",
        "2024-05-06 07:08:09\n",
        "  2024-05-06 07:08:09\r\n",
        ("\xEF\xBB\xBF"
         "2024-05-06 07:08:09"),
        "05/06/2024 07:08:09",
        "5/6/2024 7:08:09",
    };
    for (const char* text : texts) {
        EXPECT_EQ(DateTime::Parse(text), expected) << text;
    }
    // Left-out parts count as zero: no time means midnight, and no seconds means :00.
    EXPECT_EQ(DateTime::Parse("2024-05-06"), Make({2024, 5, 6}));
    EXPECT_EQ(DateTime::Parse("2024-05-06 07:08"), Make({2024, 5, 6, 7, 8, 0}));
}

TEST(DateTimeText, RefusedTexts) {
    // Besides impossible dates and times, the list holds near misses of accepted forms: a T with
    // no time after it, an hour without minutes, a one-digit minute, a second Z, a two-digit year
    // and slashes in year-first order.
    const char* texts[] = {
        "",
        "   ",
        "garbage",
        "the pond is frozen",
        "2023-02-29 00:00:00",
        "1900-02-29 00:00:00",
        "02/29/2023 00:00:00",
        "2023-01-01 24:00:00",
        "2023-01-01 23:60:00",
        "2023-01-01 23:59:60",
        "2023-13-01 00:00:00",
        "2023-00-10 00:00:00",
        "2023-04-31 00:00:00",
        "0000-01-01 00:00:00",
        "10000-01-01 00:00:00",
        "2023-01-01 10:00:00 junk",
        "2023-01-01 10:00:00x",
        "2023-01-01 10:00:00ZZ",
        "2023-01-01T",
        "2023-01-01 10",
        "2023-01-01 10:0",
        "2023/01/01 10:00:00",
        "12/31/99 10:00:00",
        "-2023-01-01 00:00:00",
        "10:00:00",
        ("\xBB\xEF"
         "2023-01-01 10:00:00"),
        "<html>2023-01-01 10:00:00</html>",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
    }
    // The explicit length of 20 (10 + 1 + 9) keeps the null character inside the string. Read as a
    // C string the text would end after "2023-01-01", which is a valid date by itself.
    EXPECT_FALSE(DateTime::Parse(std::string("2023-01-01\0 10:00:00", 20)).has_value());
}

TEST(DateTimeTicks, DecimalTickText) {
    EXPECT_EQ(DateTime::ParseTicks("0"), DateTime(0));
    EXPECT_EQ(DateTime::ParseTicks("638400000000000000"), DateTime(638400000000000000));
    EXPECT_EQ(DateTime::ParseTicks(" 621355968000000000\n"), DateTime(DateTime::UNIX_EPOCH_TICKS));
    EXPECT_EQ(DateTime::ParseTicks(std::to_string(DateTime::MAX_TICKS)), DateTime(DateTime::MAX_TICKS));
    // The three long numbers fail at different limits: the first is MAX_TICKS + 1, the second is
    // too big for a signed 64-bit integer but would fit an unsigned one, and the third fits
    // neither. A sign is refused even where the number itself would be in range, as in "+5".
    const char* refused[] = {
        "", "-1", "+5", "12a", "1.5", "3155378976000000000", "9999999999999999999", "99999999999999999999",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(DateTime::ParseTicks(text).has_value()) << text;
    }
}
