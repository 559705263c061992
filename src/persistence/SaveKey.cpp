/*
 * Turns save keys and tick counts into text and back. Key patterns of either argument type go
 * through one scanner, which copies the literal text and hands each accepted placeholder's index
 * to a callback that appends the argument. Nothing is kept between calls.
 */
#include "persistence/SaveKey.h"

#include <charconv>

namespace Mirewick {

namespace {

// `pattern` must not view `out`, which is cleared before the pattern is read.
template <class Append>
void Substitute(std::string& out, std::string_view pattern, std::size_t count, Append append) {
    out.clear();
    std::size_t done = 0;
    // A rejected brace moves the search on by one character, so "{{0}" with argument 7 still gives
    // "{7".
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
         open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        std::size_t index = 0;
        const auto [ptr, ec] = std::from_chars(pattern.data() + open + 1, pattern.data() + close, index);
        // The number must fill the braces: "{1x}" stops at the x and stays as text, as do "{}",
        // "{-1}" and an index without an argument.
        if (close == open + 1 || ec != std::errc() || ptr != pattern.data() + close || index >= count) {
            continue;  // not a placeholder of ours: kept as written
        }
        out.append(pattern.data() + done, open - done);
        append(out, index);
        done = close + 1;
        open = close;
    }
    out.append(pattern.data() + done, pattern.size() - done);
}

void AppendDecimal(std::string& out, std::int64_t value) {
    // The longest value, "-9223372036854775808", takes 20 characters, so the conversion always
    // fits.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

}  // namespace

std::string SaveKey::Format(std::string_view pattern, std::initializer_list<std::int64_t> args) {
    std::string out;
    out.reserve(pattern.size() + 24);
    return FormatInto(out, pattern, args);
}

const std::string& SaveKey::FormatInto(std::string& out, std::string_view pattern,
                                       std::initializer_list<std::int64_t> args) {
    Substitute(out, pattern, args.size(), [&args](std::string& text, std::size_t index) {
        AppendDecimal(text, *(args.begin() + index));
    });
    return out;
}

std::string SaveKey::Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 24);
    Substitute(out, pattern, args.size(),
               [&args](std::string& text, std::size_t index) { text.append(*(args.begin() + index)); });
    return out;
}

const std::string& SaveKey::TicksTextInto(std::string& out, std::int64_t ticks) {
    out.clear();
    AppendDecimal(out, ticks);
    return out;
}

std::optional<std::int64_t> SaveKey::ParseTicks(std::string_view text) {
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" yields 12 but stops before the end, so it is refused, as is a number beyond 64 bits.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Mirewick
