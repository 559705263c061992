#pragma once

#include <cstdint>
#include <string>

namespace Mirewick {

/// Makes the unique IDs of placed buildings, decorations and guest centres: the variant ID, the
/// game clock's current time in ticks and a per-run counter, run together. The counter keeps two
/// IDs made in the same tick apart; the time keeps IDs of different runs apart.
class StaticIDMaker {
public:
    StaticIDMaker() = delete;

    /// Starts at 0 in every run.
    static inline std::int32_t count = 0;

    static std::string CreateID(const std::string& ID);
    /// The same with a given time, for callers that already hold it.
    static std::string CreateID(const std::string& ID, std::int64_t nowTicks);
};

}  // namespace Mirewick
