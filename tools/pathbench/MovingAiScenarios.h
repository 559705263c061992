#pragma once

#include <optional>
#include <string>
#include <vector>

namespace PathBench {

/// One scenario line: a start and goal cell (from the top left, x along a row) and the optimal
/// length the file claims.
struct MovingAiScenario {
    int bucket = 0;
    std::string mapName;
    int mapWidth = 0;
    int mapHeight = 0;
    int startX = 0;
    int startY = 0;
    int goalX = 0;
    int goalY = 0;
    double optimalLength = 0.0;
};

/// A scenario file in the Moving AI benchmark format: a "version" line, then one line per
/// scenario with nine tab- or space-separated fields:
/// `bucket map width height start_x start_y goal_x goal_y optimal_length`.
class MovingAiScenarios {
public:
    /// Reads the file; none (and `error` saying where and why) for a line that breaks the
    /// format. When `mapWidth` and `mapHeight` are given, every scenario must name that size and
    /// lie inside it.
    static std::optional<MovingAiScenarios> Parse(const std::string& text, const std::string& fileName,
                                                  std::string& error, int mapWidth = 0, int mapHeight = 0);
    static std::optional<MovingAiScenarios> Load(const std::string& path, std::string& error,
                                                 int mapWidth = 0, int mapHeight = 0);

    const std::vector<MovingAiScenario>& All() const { return _scenarios; }

private:
    std::vector<MovingAiScenario> _scenarios;
};

}  // namespace PathBench
