#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A calendar date-time in UTC, held as a 64-bit count of 100-nanosecond ticks since
/// 0001-01-01 00:00:00 (proleptic Gregorian calendar) — the form the save files keep.
///
/// Text forms:
///   `ToIsoText`      "yyyy-MM-dd HH:mm:ss", what the server-time service sends;
///   `ToGeneralText`  "MM/dd/yyyy HH:mm:ss", the general date-time text saved for the last
///                    visit and the last daily-reward claim.
/// `Parse` reads both (and ISO with a 'T' separator and an optional trailing 'Z'); both forms
/// round-trip exactly to the second.
class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    /// Ticks of 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}

    /// None when a field is out of range (month 1-12, day within the month, year 1-9999…).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixSeconds(double seconds);
    /// The device's clock (only for logs and files: game time comes from the server).
    static DateTime SystemNow();
    static std::optional<DateTime> Parse(std::string_view text);
    /// Parses a decimal tick count as the string save file stores it.
    static std::optional<DateTime> ParseTicks(std::string_view text);

    constexpr std::int64_t Ticks() const { return _ticks; }
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    /// 0 = Sunday.
    int DayOfWeek() const;
    /// Midnight of the same day.
    DateTime Date() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    /// Seconds from `other` to this (positive when this is later).
    double SecondsSince(DateTime other) const;

    std::string ToIsoText() const;
    std::string ToGeneralText() const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    struct Parts {
        int year, month, day, hour, minute, second;
    };
    Parts Split() const;
    std::int64_t _ticks = 0;
};

}  // namespace Engine
