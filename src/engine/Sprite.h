#pragma once

#include <string>

#include "engine/Math.h"

namespace Engine {

/// Pixel borders of a nine-slice picture: the parts that keep their size when a sliced sprite
/// is stretched (corners keep both, edges keep one).
struct SliceBorders {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr bool IsZero() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    constexpr bool operator==(const SliceBorders&) const = default;
};

/// A handle to a picture: which file (relative to the assets folder), how many pixels it is
/// authored at and how many of those pixels make one world unit. A sprite is a plain value that
/// costs nothing to copy; the picture itself is only read when a renderer first draws it, through
/// its `TextureCache`, and then kept.
///
/// With the game's art, one grid cell is 128 pixels, so a cell-sized sprite is
/// `Sprite("ground/grass_0.svg", {128, 128})` and covers exactly one world unit.
struct Sprite {
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 128.0f;

    std::string path;  // relative to the assets folder, e.g. "ponds/clear_mask_5.svg"
    Vec2Int pixelSize{128, 128};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    /// Point of the picture placed on the transform's position: (0, 0) lower-left, (1, 1)
    /// upper-right; the centre by default.
    Vec2 pivot{0.5f, 0.5f};
    /// Nine-slice borders in pixels, used when a renderer draws the sprite in sliced mode.
    SliceBorders borders{};

    Sprite() = default;
    explicit Sprite(std::string path_, Vec2Int pixelSize_ = {128, 128},
                    float pixelsPerUnit_ = DEFAULT_PIXELS_PER_UNIT)
        : path(std::move(path_)), pixelSize(pixelSize_), pixelsPerUnit(pixelsPerUnit_) {}

    /// A sprite without a picture draws nothing.
    bool IsValid() const { return !path.empty() && pixelSize.x > 0 && pixelSize.y > 0 && pixelsPerUnit > 0; }
    /// Size in world units at scale 1.
    Vec2 WorldSize() const {
        if (pixelsPerUnit <= 0) {
            return {};
        }
        return {float(pixelSize.x) / pixelsPerUnit, float(pixelSize.y) / pixelsPerUnit};
    }

    bool operator==(const Sprite&) const = default;
};

}  // namespace Engine
