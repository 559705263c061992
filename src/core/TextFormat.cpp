/*
 * Turns seconds into short texts for display. Both duration forms first cut their input to whole
 * seconds and then divide as integers, so remainders are dropped, not rounded up.
 */
#include "core/TextFormat.h"

#include <cmath>

#include "core/Tr.h"

namespace Mirewick {

namespace {

std::int64_t WholeSeconds(double seconds) {
    if (!(seconds > 0.0)) {
        return 0;  // over, or not a number
    }
    // Converting a double beyond the integer's range is undefined behaviour, so infinity and huge
    // values are capped before the cast.
    constexpr double LIMIT = 9.0e15;  // far beyond any timer, still exact as an integer
    return static_cast<std::int64_t>(std::floor(seconds < LIMIT ? seconds : LIMIT));
}

}  // namespace

std::string TextFormat::PadTwoDigits(std::int64_t value) {
    // Joined rather than inserted into: GCC 12 misreads an insert at 0 as an overlapping copy.
    if (value >= 0 && value < MAX_ZERO_HELPER) {
        return ZERO_STR + std::to_string(value);
    }
    return std::to_string(value);
}

TextFormat::TwoUnits TextFormat::SplitTwoUnits(double seconds) {
    const std::int64_t left = WholeSeconds(seconds);
    std::int64_t larger = MINUTES_TO_SECOND;
    std::int64_t smaller = 1;
    TwoUnits parts;
    // The comparisons are strict, so an exact boundary stays in the smaller units: 86400 s gives
    // 24 h and 0 m, while 90000 s gives 1 d and 1 h.
    if (left > DAY_TO_SECOND) {
        larger = DAY_TO_SECOND;
        smaller = HOURS_TO_SECOND;
        parts.bigUnit = TrMark(" d");
        parts.smallUnit = TrMark(" h");
    } else if (left > HOURS_TO_SECOND) {
        larger = HOURS_TO_SECOND;
        smaller = MINUTES_TO_SECOND;
        parts.bigUnit = TrMark(" h");
        parts.smallUnit = TrMark(" m");
    }
    // What is left after the larger unit is cut down to the smaller one: 3725 s gives 1 h and 2 m,
    // and the last 5 s are dropped.
    parts.big = left / larger;
    parts.small = (left - larger * parts.big) / smaller;
    return parts;
}

std::string TextFormat::TwoUnitDuration(double seconds, bool withUnitLetters) {
    const TwoUnits parts = SplitTwoUnits(seconds);
    std::string text = PadTwoDigits(parts.big);
    if (withUnitLetters) {
        text += Tr(parts.bigUnit);
    }
    text += " : ";
    text += PadTwoDigits(parts.small);
    if (withUnitLetters) {
        text += Tr(parts.smallUnit);
    }
    return text;
}

std::string TextFormat::CompactDuration(double seconds) {
    const std::int64_t left = WholeSeconds(seconds);
    // Here a full hour already counts as hours: 3600 s reads "1h:0m", and 93800 s is 1563 minutes,
    // so "26h:3m".
    if (left >= HOURS_TO_SECOND) {
        const std::int64_t totalMinutes = left / MINUTES_TO_SECOND;
        const std::int64_t hours = totalMinutes / 60;
        return TrFormat("{0}h:{1}m", {std::to_string(hours), std::to_string(totalMinutes - hours * 60)});
    }
    return TrFormat("{0}m:{1}s",
                    {std::to_string(left / MINUTES_TO_SECOND), std::to_string(left % MINUTES_TO_SECOND)});
}

}  // namespace Mirewick
