#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GridRows {

/// A small map drawn as rows of text, the top line the highest y: '#' blocked, '~' pond
/// (blocked for walking, open for swimming), anything else open.
struct Layout {
    std::vector<std::uint8_t> walk;
    std::vector<std::uint8_t> swim;
    int width = 0;
    int height = 0;

    explicit Layout(const std::vector<std::string>& rows) {
        height = int(rows.size());
        width = int(rows.front().size());
        walk.assign(std::size_t(width * height), 0);
        swim.assign(std::size_t(width * height), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const char c = rows[std::size_t(height - 1 - y)][std::size_t(x)];
                walk[std::size_t(y * width + x)] = c == '#' || c == '~' ? 0 : 1;
                swim[std::size_t(y * width + x)] = c == '~' ? 1 : 0;
            }
        }
    }
    static Layout Open(int w, int h) {
        return Layout(std::vector<std::string>(std::size_t(h), std::string(std::size_t(w), '.')));
    }
};

}  // namespace GridRows
