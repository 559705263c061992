#pragma once

#include <cstdint>
#include <string>

#include "core/Tr.h"

namespace Mirewick {

/// The number and duration texts that timers, price tags and prompts share, so that every
/// countdown in the game reads the same way.
///
/// Two-unit durations pick their units by size: days and hours above a day, hours and minutes
/// above an hour, minutes and seconds otherwise; each number is padded to two digits below 10.
/// A duration already over (negative) reads as zero.
class TextFormat {
public:
    static constexpr std::int64_t DAY_TO_SECOND = 86400;
    static constexpr std::int64_t HOURS_TO_SECOND = 3600;
    static constexpr std::int64_t MINUTES_TO_SECOND = 60;
    static constexpr std::int64_t MAX_ZERO_HELPER = 10;
    static constexpr const char* ZERO_STR = "0";

    /// A duration cut into its two leading units.
    struct TwoUnits {
        std::int64_t big = 0;
        std::int64_t small = 0;
        /// Unit letters with their leading space: " d", " h", " m", " s" (in English: shown
        /// through `Tr`).
        const char* bigUnit = TrMark(" m");
        const char* smallUnit = TrMark(" s");
    };

    TextFormat() = delete;

    /// 7 → "07", 10 → "10", 125 → "125".
    static std::string PadTwoDigits(std::int64_t value);

    static TwoUnits SplitTwoUnits(double seconds);
    /// "01 d : 05 h", "00 m : 45 s", or without letters "04 : 30".
    static std::string TwoUnitDuration(double seconds, bool withUnitLetters);

    /// The short form of a time left, numbers unpadded: "26h:3m" from an hour up (hours may
    /// exceed a day), "5m:7s" below.
    static std::string CompactDuration(double seconds);
};

}  // namespace Mirewick
