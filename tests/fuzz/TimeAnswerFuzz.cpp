// The server-time answer: the body of the service's reply as `WorldTimeGetter` hands it to
// `DateTime::Parse`, and the arithmetic the clock then does with the time it read.
//
// Promises checked: a text either reads as a date-time within the calendar's range or is refused;
// what reads prints back (both text forms) to the same second; the seconds between it and a saved
// date-time, and that many seconds added back, stay within range and come back to it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/DateTime.h"

namespace {

using Engine::DateTime;
using Mirewick::Fuzz::Require;

void CheckInRange(DateTime date, std::string_view what) {
    Require(date.Ticks() >= 0 && date.Ticks() <= DateTime::MAX_TICKS, what);
    Require(date.Year() >= 1 && date.Year() <= 9999, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The string file keeps date-times as tick counts: the same bytes go through that reader too.
    const auto saved = DateTime::ParseTicks(text);
    if (saved) {
        CheckInRange(*saved, "a tick count read outside the calendar");
        Require(DateTime::ParseTicks(std::to_string(saved->Ticks())) == saved,
                "a tick count does not read back");
    }
    const auto date = DateTime::Parse(text);
    if (!date) {
        return 0;
    }
    CheckInRange(*date, "an answer read outside the calendar");
    Require(date->Ticks() % DateTime::TICKS_PER_SECOND == 0, "an answer read with a fraction of a second");
    Require(DateTime::Parse(date->ToIsoText()) == date, "an answer does not print back as ISO text");
    Require(DateTime::Parse(date->ToGeneralText()) == date, "an answer does not print back as general text");
    Require(DateTime::FromParts(date->Year(), date->Month(), date->Day(), date->Hour(), date->Minute(),
                                date->Second()) == date,
            "an answer's parts do not make it again");

    // The away time: from the last visit saved (any moment of the calendar) to the answer.
    for (const DateTime since : {DateTime{}, DateTime{DateTime::MAX_TICKS}, saved.value_or(DateTime{})}) {
        const double seconds = date->SecondsSince(since);
        Require(std::isfinite(seconds), "the seconds since a saved time are not a number");
        const DateTime back = since.AddSeconds(seconds);
        CheckInRange(back, "adding the seconds since left the calendar");
        Require(std::fabs(back.SecondsSince(*date)) <= 1.0, "adding the seconds since does not come back");
    }
    CheckInRange(date->AddSeconds(std::numeric_limits<double>::max()),
                 "a far jump forward left the calendar");
    CheckInRange(date->AddSeconds(-std::numeric_limits<double>::max()), "a far jump back left the calendar");
    CheckInRange(date->AddDays(1), "the next day left the calendar");
    return 0;
}
