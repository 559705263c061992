#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PathBench {

/// A grid map in the Moving AI benchmark format:
///
///     type octile
///     height H
///     width W
///     map
///     H rows of W characters
///
/// `.`, `G` and `S` are passable; `@`, `O`, `T` and `W` are not. Row 0 is the top row and x runs
/// along a row, as in the scenario files.
class MovingAiMap {
public:
    /// Reads a map; none (and `error` saying where and why) for a file that breaks the format.
    static std::optional<MovingAiMap> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);
    static std::optional<MovingAiMap> Load(const std::string& path, std::string& error);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Passable(int x, int y) const {
        return _passable[std::size_t(y) * std::size_t(_width) + std::size_t(x)] != 0;
    }
    /// One byte per cell, row by row from the top; 1 = passable.
    const std::vector<std::uint8_t>& Cells() const { return _passable; }

    /// Largest side accepted; larger files are refused rather than exhausting memory.
    static constexpr int MAX_SIDE = 16384;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _passable;
};

/// Reads a whole file; none when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);

}  // namespace PathBench
