#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Mirewick {

/// The text forms shared by the save records: indexed key families ("…_IDX:{0}") and dates kept
/// as tick counts in the string file. Integers are plain decimal, a minus sign when negative, no
/// grouping.
class SaveKey {
public:
    SaveKey() = delete;

    /// `pattern` with every "{n}" replaced by the n-th argument in decimal.
    static std::string Format(std::string_view pattern, std::initializer_list<std::int64_t> args);
    /// `pattern` with every "{n}" replaced by the n-th text.
    static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
    /// The text of `Format` written into `out`, whose memory is reused; returns `out`. For code that
    /// builds many keys in a row, such as a whole town's records.
    static const std::string& FormatInto(std::string& out, std::string_view pattern,
                                         std::initializer_list<std::int64_t> args);

    static std::string TicksText(std::int64_t ticks) { return std::to_string(ticks); }
    /// The text of `TicksText` written into `out`, whose memory is reused; returns `out`.
    static const std::string& TicksTextInto(std::string& out, std::int64_t ticks);
    /// The tick count in `text`, the whole text in decimal with an optional leading minus; none
    /// for anything else.
    static std::optional<std::int64_t> ParseTicks(std::string_view text);
};

}  // namespace Mirewick
