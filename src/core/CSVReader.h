#pragma once

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Mirewick {

/// Reads the comma-separated text tables shipped with the game (the dialogue lines). The first
/// line names the columns; every later line becomes a row mapping column names to values. Commas
/// inside double quotes belong to the field; quotes around a field and every backslash are
/// dropped; a field that is a whole 32-bit integer becomes one, else a float if it is a decimal
/// number, else it stays text.
///
/// Numbers are read in one fixed format whatever the device's language: an optional sign,
/// digits with "." as the decimal point and an optional exponent, surrounding spaces allowed; no
/// group separators and no words such as "NaN" or "Infinity", which stay text.
class CSVReader {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Row = std::map<std::string, Value>;

    /// A comma outside double quotes.
    static inline const std::regex SPLIT_RE{R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))"};
    /// A line break: CR LF, LF CR, LF or CR.
    static inline const std::regex LINE_SPLIT_RE{R"(\r\n|\n\r|\n|\r)"};
    static constexpr char TRIM_CHARS = '"';

    CSVReader() = delete;

    /// The rows of the table `file` in the shipped content folder. A missing table is a content
    /// error: it is logged and gives no rows.
    static std::vector<Row> Read(const std::string& file);
    /// The same from a given content folder.
    static std::vector<Row> Read(const std::string& file, const std::string& contentDir);
    /// The rows of a table's text.
    static std::vector<Row> Parse(std::string_view text);

    /// The pieces of `text` between the matches of `separator`, empty pieces included (a text
    /// without a match is one piece).
    static std::vector<std::string> Split(std::string_view text, const std::regex& separator);
    /// A field's typed value, after quote trimming and backslash removal.
    static Value TypedValue(std::string_view field);
};

}  // namespace Mirewick
