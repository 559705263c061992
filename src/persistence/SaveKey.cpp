#include "persistence/SaveKey.h"

#include <charconv>

namespace Mirewick {

namespace {

template <class Append>
std::string Substitute(std::string_view pattern, std::size_t count, Append append) {
    std::string out;
    out.reserve(pattern.size() + 24);
    std::size_t done = 0;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
         open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        std::size_t index = 0;
        const auto [ptr, ec] = std::from_chars(pattern.data() + open + 1, pattern.data() + close, index);
        if (close == open + 1 || ec != std::errc() || ptr != pattern.data() + close || index >= count) {
            continue;  // not a placeholder of ours: kept as written
        }
        out.append(pattern.data() + done, open - done);
        append(out, index);
        done = close + 1;
        open = close;
    }
    out.append(pattern.data() + done, pattern.size() - done);
    return out;
}

}  // namespace

std::string SaveKey::Format(std::string_view pattern, std::initializer_list<std::int64_t> args) {
    return Substitute(pattern, args.size(), [&args](std::string& out, std::size_t index) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *(args.begin() + index)).ptr;
        out.append(buffer, end);
    });
}

std::string SaveKey::Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return Substitute(pattern, args.size(),
                      [&args](std::string& out, std::size_t index) { out.append(*(args.begin() + index)); });
}

std::optional<std::int64_t> SaveKey::ParseTicks(std::string_view text) {
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Mirewick
