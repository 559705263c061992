/*
 * Turns comma-separated text into rows of typed values. The text is cut into lines first and each
 * line into fields second, both by the same regex splitter, so a line break ends a row even
 * between double quotes. Each field below the header is then stripped of quotes and backslashes
 * and tried as an integer, as a float and finally kept as text. No state is kept between calls,
 * and the rows own their strings, so the source text may go away afterwards.
 */
#include "core/CSVReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/AppFolders.h"
#include "engine/Log.h"

namespace Mirewick {

namespace {

// A fixed set of characters, unlike `std::isspace`, whose answer can change with the locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// `std::from_chars` takes a leading minus but no plus, so a plus is removed by hand; "+-5" has to
// be refused here or it would read as -5. The whole text must be used up: "1.5" stops at the point
// and gives nothing, as does 2147483648, which overflows. Both are then left to `ParseFloat`.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

/// [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]
bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-" do
    // not.
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}

std::optional<float> ParseFloat(std::string_view text) {
    text = TrimSpaces(text);
    // `std::from_chars` would also accept words such as "inf" and "nan", so the form is checked
    // first. The check also guarantees at least one digit, which makes `front()` below valid.
    if (!IsDecimalNumber(text)) {
        return std::nullopt;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float is zero (or the nearest denormal); too large is no number at all.
        const double wide = std::strtod(std::string(text).c_str(), nullptr);
        if (std::fabs(wide) > std::numeric_limits<float>::max()) {
            return std::nullopt;
        }
        return static_cast<float>(wide);
    }
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<std::string> CSVReader::Split(std::string_view text, const std::regex& separator) {
    std::vector<std::string> pieces;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const char* last = begin;
    for (std::cregex_iterator it(begin, end, separator), done; it != done; ++it) {
        // Match positions count from `begin`, not from the previous match. For "a,,b" cut at
        // commas the pieces are "a", "" and "b", the last one added after the loop.
        const char* matchBegin = begin + it->position(0);
        pieces.emplace_back(last, matchBegin);
        last = matchBegin + it->length(0);
    }
    pieces.emplace_back(last, end);
    return pieces;
}

CSVReader::Value CSVReader::TypedValue(std::string_view field) {
    while (!field.empty() && field.front() == TRIM_CHARS) {
        field.remove_prefix(1);
    }
    while (!field.empty() && field.back() == TRIM_CHARS) {
        field.remove_suffix(1);
    }
    std::string text;
    text.reserve(field.size());
    for (char c : field) {
        if (c != '\\') {
            text.push_back(c);
        }
    }
    // The integer has to be tried first, because "12" is a valid decimal number too and would
    // become a float. Quotes are already gone, so a quoted "12" also becomes an integer. Text that
    // is no number keeps its surrounding spaces.
    if (auto integer = ParseInt(text)) {
        return *integer;
    }
    if (auto number = ParseFloat(text)) {
        return *number;
    }
    return text;
}

std::vector<CSVReader::Row> CSVReader::Parse(std::string_view text) {
    std::vector<Row> rows;
    const std::vector<std::string> lines = Split(text, LINE_SPLIT_RE);
    if (lines.size() <= 1) {
        return rows;
    }
    const std::vector<std::string> header = Split(lines[0], SPLIT_RE);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> values = Split(lines[i], SPLIT_RE);
        if (values.empty()) {
            continue;
        }
        Row row;
        // Stops at the shorter of the two: with the header "a,b,c" the line "1,x" gives a = 1 and
        // b = "x" and has no entry for c, so look columns up with care. Fields beyond the header
        // are dropped, and of two columns with the same name the later one wins.
        for (std::size_t j = 0; j < header.size() && j < values.size(); ++j) {
            row[header[j]] = TypedValue(values[j]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CSVReader::Row> CSVReader::Read(const std::string& file) {
    return Read(file, Engine::AppFolders::ShippedDir("content"));
}

std::vector<CSVReader::Row> CSVReader::Read(const std::string& file, const std::string& contentDir) {
    const std::string path = contentDir + "/" + file;
    auto text = Engine::AppFolders::ReadText(path);
    if (!text) {
        Engine::Log::Error("Missing table " + path);
        return {};
    }
    return Parse(*text);
}

}  // namespace Mirewick
