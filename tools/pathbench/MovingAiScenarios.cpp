/*
 * Reads a list of path searches from text, one per line, and checks each against the map it will
 * be run on when that map's size is given. Load reads the file and passes the text to Parse, which
 * splits each line into fields, converts them and appends a scenario. The first bad line ends the
 * work with an error, and no partial list is returned.
 */
#include "MovingAiScenarios.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "MovingAiMap.h"

namespace PathBench {

namespace {

// Serves both int and double. The number must fill the whole field, so 3.5 is refused for an int
// and 12x for either.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), last, out);
    return ec == std::errc() && ptr == last;
}

}  // namespace

std::optional<MovingAiScenarios> MovingAiScenarios::Load(const std::string& path, std::string& error,
                                                         int mapWidth, int mapHeight) {
    auto text = ReadTextFile(path, error);
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text, path, error, mapWidth, mapHeight);
}

std::optional<MovingAiScenarios> MovingAiScenarios::Parse(const std::string& text,
                                                          const std::string& fileName, std::string& error,
                                                          int mapWidth, int mapHeight) {
    MovingAiScenarios result;
    std::istringstream in(text);
    std::string line;
    std::size_t lineNumber = 0;
    bool sawVersion = false;
    // Captures lineNumber by reference, so the message names the line being read at the time of
    // the call.
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;) {
            f.push_back(field);
        }
        if (f.empty()) {
            continue;
        }
        // The first line that is not blank must start with "version"; what follows that word is
        // not examined.
        if (!sawVersion) {
            if (f[0] != "version") {
                return fail("the file must begin with a \"version\" line");
            }
            sawVersion = true;
            continue;
        }
        if (f.size() != 9) {
            return fail("expected 9 fields, found " + std::to_string(f.size()));
        }
        MovingAiScenario s;
        s.mapName = f[1];
        if (!ParseNumber(f[0], s.bucket) || !ParseNumber(f[2], s.mapWidth) ||
            !ParseNumber(f[3], s.mapHeight) || !ParseNumber(f[4], s.startX) || !ParseNumber(f[5], s.startY) ||
            !ParseNumber(f[6], s.goalX) || !ParseNumber(f[7], s.goalY)) {
            return fail("bucket, map size and coordinates must be whole numbers");
        }
        // from_chars also accepts inf and nan as a double, so the finite test is needed besides
        // the one for negative values.
        if (!ParseNumber(f[8], s.optimalLength) || !std::isfinite(s.optimalLength) || s.optimalLength < 0) {
            return fail("the optimal length must be a number of at least 0");
        }
        // With either size left at 0, both the size and the position checks are skipped, and a
        // caller must not assume that the cells lie inside a map.
        if (mapWidth > 0 && mapHeight > 0) {
            if (s.mapWidth != mapWidth || s.mapHeight != mapHeight) {
                return fail("scenario is for a " + std::to_string(s.mapWidth) + " x " +
                            std::to_string(s.mapHeight) + " map, the map is " + std::to_string(mapWidth) +
                            " x " + std::to_string(mapHeight));
            }
            auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < mapWidth && y < mapHeight; };
            if (!inside(s.startX, s.startY) || !inside(s.goalX, s.goalY)) {
                return fail("start or goal lies outside the map");
            }
        }
        result._scenarios.push_back(std::move(s));
    }
    // Reached for a file with no lines or with blank ones only. A version line without scenarios
    // is valid and gives an empty list.
    if (!sawVersion) {
        error = fileName + ": the file is empty";
        return std::nullopt;
    }
    return result;
}

}  // namespace PathBench
