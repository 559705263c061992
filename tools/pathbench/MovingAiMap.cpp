/*
 * Reads a grid map from text into one byte per cell and refuses input that does not match its own
 * header. Load fetches the file with ReadTextFile and hands the text to Parse, which cuts it into
 * lines, reads the header up to the "map" line, checks the number of rows and then converts them.
 * The first problem ends the work with a message that names the file and, for format errors, the
 * line.
 */
#include "MovingAiMap.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace PathBench {

namespace {

/// Splits text into lines, dropping a trailing carriage return from each.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that the piece after the last newline is taken as well: "a\nb\n" gives a,
    // b and an empty line, which is removed below. An empty text ends up as no lines at all.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // A final newline leaves one empty line behind.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::optional<int> ParseInt(const std::string& s) {
    int value = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The number must fill the whole string, so 12x is refused, as are an empty string and a value
    // too large for an int.
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream buffer;
    // An empty file sets the fail state of buffer, not of in, so it is returned as an empty text
    // and not as an error.
    buffer << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return buffer.str();
}

std::optional<MovingAiMap> MovingAiMap::Load(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path, error);
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<MovingAiMap> MovingAiMap::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
    const std::vector<std::string> lines = Lines(text);
    // Takes an index into lines, counted from 0, and prints it counted from 1.
    auto fail = [&](std::size_t line, const std::string& what) {
        error = fileName + ":" + std::to_string(line + 1) + ": " + what;
        return std::nullopt;
    };

    std::optional<int> width;
    std::optional<int> height;
    std::size_t row0 = 0;
    bool sawMap = false;
    // The header lines may come in any order, with blank lines between them, and a repeated height
    // or width replaces the earlier one. The type line may be absent, but if present it must say
    // octile.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream fields(lines[i]);
        std::string key, value, extra;
        fields >> key;
        if (key.empty()) {
            continue;
        }
        if (key == "map") {
            sawMap = true;
            row0 = i + 1;
            break;
        }
        if (key != "type" && key != "height" && key != "width") {
            return fail(i, "unknown header line \"" + lines[i] + "\" (expected type, height, width or map)");
        }
        fields >> value;
        if (value.empty() || (fields >> extra)) {
            return fail(i, "expected \"" + key + " <value>\"");
        }
        if (key == "type") {
            if (value != "octile") {
                return fail(i, "map type \"" + value + "\" is not octile");
            }
        } else if (key == "height" || key == "width") {
            const std::optional<int> n = ParseInt(value);
            // The limit is checked before any cell storage is set aside. Two sides of 16384 make
            // 268435456 cells, which still fits an int.
            if (!n || *n <= 0 || *n > MAX_SIDE) {
                return fail(i, key + " must be a whole number from 1 to " + std::to_string(MAX_SIDE));
            }
            (key == "height" ? height : width) = n;
        }
    }
    if (!sawMap) {
        return fail(lines.size() == 0 ? 0 : lines.size() - 1, "no \"map\" line");
    }
    if (!width || !height) {
        // row0 is at least 1 once the map line was seen, so row0 - 1 is the index of that line.
        return fail(row0 - 1, "the header lacks the width or the height");
    }
    if (lines.size() - row0 < std::size_t(*height)) {
        return fail(lines.size() == 0 ? 0 : lines.size() - 1,
                    "the map has " + std::to_string(lines.size() - row0) + " rows, the header says " +
                        std::to_string(*height));
    }
    // Blank lines after the last row are accepted; with a height of 3, any text from the fourth
    // line after "map" on is an error.
    for (std::size_t i = row0 + std::size_t(*height); i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            return fail(i, "more rows than the header's height");
        }
    }

    MovingAiMap map;
    map._width = *width;
    map._height = *height;
    map._passable.assign(std::size_t(*width) * std::size_t(*height), 0);
    for (int y = 0; y < *height; ++y) {
        const std::string& row = lines[row0 + std::size_t(y)];
        // The length is checked before the cells are read, so the indexing below stays inside the
        // row.
        if (row.size() != std::size_t(*width)) {
            return fail(row0 + std::size_t(y), "row has " + std::to_string(row.size()) +
                                                   " cells, the header says " + std::to_string(*width));
        }
        for (int x = 0; x < *width; ++x) {
            std::uint8_t passable = 0;
            switch (row[std::size_t(x)]) {
                case '.':
                case 'G':
                case 'S':
                    passable = 1;
                    break;
                case '@':
                case 'O':
                case 'T':
                case 'W':
                    break;
                default:
                    return fail(row0 + std::size_t(y), "unknown cell '" +
                                                           std::string(1, row[std::size_t(x)]) + "' at x " +
                                                           std::to_string(x));
            }
            // The same row-by-row index as in Passable: with a width of 4, the cell x 1, y 2 is
            // number 2 * 4 + 1 = 9.
            map._passable[std::size_t(y) * std::size_t(*width) + std::size_t(x)] = passable;
        }
    }
    return map;
}

}  // namespace PathBench
