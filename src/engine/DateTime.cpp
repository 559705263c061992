/*
 * Converts between a single tick count and calendar fields, text and Unix time. Text goes through
 * Parse, which only works out the layout and leaves range checks to FromParts; the way back goes
 * through Split, which the field getters and both text writers share. Both directions use the same
 * month table and leap-year rule, so they must change together. Arithmetic and comparison work on
 * ticks and never need the fields.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Engine {

namespace {

// Days from 0001-01-01 to the first day of `year`.
std::int64_t DaysBeforeYear(int year) {
    // Counts the full years before this one, with one extra day for each leap year among them.
    // Year 1 gives 0 and year 5 gives 4 * 365 + 1 = 1461.
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The row is chosen by leap year. Entry month - 1 holds the days before a month and entry month
// the days up to its end, which is why there are 13 entries.
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// Reads at most digitsMax digits from pos and leaves any further digit for the caller to reject.
// On failure out is untouched, but pos may already have moved. There is no overflow check, so
// digitsMax has to stay small; the callers here ask for four at most.
bool ReadInt(std::string_view s, std::size_t& pos, int digitsMin, int digitsMax, int& out) {
    int n = 0;
    int value = 0;
    while (pos < s.size() && n < digitsMax && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < digitsMin) {
        return false;
    }
    out = value;
    return true;
}

// Steps over c only when it is there, so a failed call can also serve as a test for an optional
// character.
bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Text from files and the network may start with a UTF-8 byte-order mark and end with a newline.
std::string_view Trim(std::string_view s) {
    // The mark has to go first, because its bytes are not blanks and would stop the loop below.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (s.starts_with(kByteOrderMark)) {
        s.remove_prefix(kByteOrderMark.size());
    }
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked. February 2024 gives 60 - 31 =
// 29.
int DateTime::DaysInMonth(int year, int month) {
    const int leap = IsLeapYear(year) ? 1 : 0;
    return kDaysBeforeMonth[leap][month] - kDaysBeforeMonth[leap][month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before DaysInMonth is called, so the table is never read out of bounds.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const int leap = IsLeapYear(year) ? 1 : 0;
    // The day counts from 1 but the sum needs full days elapsed: 1 March 2024 adds 60 + 0 to the
    // days before 2024.
    const std::int64_t days = DaysBeforeYear(year) + kDaysBeforeMonth[leap][month - 1] + (day - 1);
    const std::int64_t secs = std::int64_t(hour) * 3600 + minute * 60 + second;
    return DateTime(days * TICKS_PER_DAY + secs * TICKS_PER_SECOND);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return DateTime(UNIX_EPOCH_TICKS + seconds * TICKS_PER_SECOND);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // Scaled to ticks before rounding, so fractions of a second survive to the nearest tick.
    return DateTime(UNIX_EPOCH_TICKS + std::int64_t(std::llround(seconds * double(TICKS_PER_SECOND))));
}

DateTime DateTime::SystemNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 nanoseconds.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(UNIX_EPOCH_TICKS + ticks);
}

double DateTime::ToUnixSeconds() const {
    return double(_ticks - UNIX_EPOCH_TICKS) / double(TICKS_PER_SECOND);
}

DateTime::Parts DateTime::Split() const {
    std::int64_t days = _ticks / TICKS_PER_DAY;
    std::int64_t rem = (_ticks % TICKS_PER_DAY) / TICKS_PER_SECOND;
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and single years.
    std::int64_t n400 = days / 146097;
    days %= 146097;
    std::int64_t n100 = days / 36524;
    // A 400-year cycle has one day more than four centuries of 36524 days. On its last day, 146096
    // / 36524 gives 4, which would be a fifth century, so that day is kept in the fourth.
    if (n100 == 4) {
        n100 = 3;
    }
    days -= n100 * 36524;
    std::int64_t n4 = days / 1461;
    days %= 1461;
    std::int64_t n1 = days / 365;
    // The same happens on the last day of a leap year that ends a 4-year cycle: 1460 / 365 gives
    // 4. Held at 3, it leaves day 365 counted from 0, which is 31 December.
    if (n1 == 4) {
        n1 = 3;
    }
    days -= n1 * 365;
    const int year = int(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    const int leap = IsLeapYear(year) ? 1 : 0;
    int month = 1;
    // Stops at the first month whose end lies beyond the day. Day 59 counted from 0 is 29 February
    // in a leap year (59 < 60) and 1 March otherwise (59 >= 59).
    while (month < 12 && days >= kDaysBeforeMonth[leap][month]) {
        ++month;
    }
    const int day = int(days - kDaysBeforeMonth[leap][month - 1]) + 1;
    return {year, month, day, int(rem / 3600), int((rem / 60) % 60), int(rem % 60)};
}

int DateTime::Year() const {
    return Split().year;
}
int DateTime::Month() const {
    return Split().month;
}
int DateTime::Day() const {
    return Split().day;
}
int DateTime::Hour() const {
    return Split().hour;
}
int DateTime::Minute() const {
    return Split().minute;
}
int DateTime::Second() const {
    return Split().second;
}
int DateTime::DayOfWeek() const {
    // The added 1 makes day 0 come out as 1, Monday.
    return int((_ticks / TICKS_PER_DAY + 1) % 7);
}  // 0001-01-01 was a Monday
DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % TICKS_PER_DAY);
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) {
        return *this;
    }
    // Anything beyond the whole calendar lands on its first or last moment; below that the
    // arithmetic stays in integers, so it cannot overflow and whole seconds are added exactly.
    constexpr double kSpanSeconds = double(MAX_TICKS / TICKS_PER_SECOND) + 1.0;
    if (seconds >= kSpanSeconds) {
        return DateTime(MAX_TICKS);
    }
    if (seconds <= -kSpanSeconds) {
        return DateTime(0);
    }
    // Truncation goes toward zero, so both parts keep the sign: -1.25 becomes -1 second and
    // -2,500,000 ticks.
    const double whole = std::trunc(seconds);
    const std::int64_t ticks = _ticks + std::int64_t(whole) * TICKS_PER_SECOND +
                               std::int64_t(std::llround((seconds - whole) * double(TICKS_PER_SECOND)));
    // A shift shorter than the whole calendar can still leave it from a date near either end.
    return DateTime(std::clamp<std::int64_t>(ticks, 0, MAX_TICKS));
}

double DateTime::SecondsSince(DateTime other) const {
    return double(_ticks - other._ticks) / double(TICKS_PER_SECOND);
}

std::string DateTime::ToIsoText() const {
    const Parts p = Split();
    char buf[32];
    // Split has already dropped the part below a second, so the text is cut, not rounded.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

std::string DateTime::ToGeneralText() const {
    const Parts p = Split();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.month, p.day, p.year, p.hour, p.minute,
                  p.second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    const std::string_view s = Trim(text);
    std::size_t pos = 0;
    int a = 0, b = 0, c = 0, hour = 0, minute = 0, second = 0;
    int year = 0, month = 0, day = 0;
    // The separator after this first number decides whether it is a year or a month. Up to four
    // digits are accepted for both, and FromParts rejects a month that is too large.
    if (!ReadInt(s, pos, 1, 4, a)) {
        return std::nullopt;
    }
    if (pos < s.size() && s[pos] == '-') {
        // yyyy-MM-dd
        ++pos;
        if (!ReadInt(s, pos, 1, 2, b) || !Expect(s, pos, '-') || !ReadInt(s, pos, 1, 2, c)) {
            return std::nullopt;
        }
        year = a;
        month = b;
        day = c;
    } else if (pos < s.size() && s[pos] == '/') {
        // MM/dd/yyyy
        ++pos;
        if (!ReadInt(s, pos, 1, 2, b) || !Expect(s, pos, '/') || !ReadInt(s, pos, 4, 4, c)) {
            return std::nullopt;
        }
        month = a;
        day = b;
        year = c;
    } else {
        return std::nullopt;
    }
    // The time is optional; a date alone means midnight.
    if (pos < s.size()) {
        if (s[pos] != ' ' && s[pos] != 'T') {
            return std::nullopt;
        }
        ++pos;
        if (!ReadInt(s, pos, 1, 2, hour) || !Expect(s, pos, ':') || !ReadInt(s, pos, 2, 2, minute)) {
            return std::nullopt;
        }
        // Seconds may be left out along with their colon, but once the colon is there two digits
        // must follow.
        if (Expect(s, pos, ':') && !ReadInt(s, pos, 2, 2, second)) {
            return std::nullopt;
        }
        if (pos < s.size() && s[pos] == 'Z') {
            ++pos;
        }
    }
    // Leftover text, such as a fraction of a second or a zone offset, makes the whole parse fail.
    if (pos != s.size()) {
        return std::nullopt;
    }
    return FromParts(year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::ParseTicks(std::string_view text) {
    const std::string_view s = Trim(text);
    // The largest tick count has 19 digits; leading zeros count toward that limit too.
    if (s.empty() || s.size() > 19) {
        return std::nullopt;
    }
    std::int64_t v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        // Checked before each step so that nineteen nines cannot overflow the count.
        if (v > (MAX_TICKS - (ch - '0')) / 10) {
            return std::nullopt;
        }
        v = v * 10 + (ch - '0');
    }
    return DateTime(v);
}

}  // namespace Engine
