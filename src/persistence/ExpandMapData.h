#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace Mirewick::World {

/// One rectangular region of town land. It covers every cell (x, y) with
/// Start.x <= x < End.x and Start.y <= y < End.y. Default regions are open from the start; the
/// others lie under a cover until the player buys them. The town keeps its own copies of the
/// authored regions and only ever changes `IsUnlocked`.
class ExpandMapData {
public:
    bool IsDefaultExpand = false;
    bool IsUnlocked = false;
    /// Inclusive corner.
    Engine::Vec2Int StartMatrixIndex;
    /// Exclusive corner.
    Engine::Vec2Int EndMatrixIndex;

    bool Contains(Engine::Vec2Int cell) const {
        return cell.x >= StartMatrixIndex.x && cell.x < EndMatrixIndex.x && cell.y >= StartMatrixIndex.y &&
               cell.y < EndMatrixIndex.y;
    }
    /// Cells the region covers (0 when its end corner does not lie past its start).
    std::int64_t CellCount() const {
        const std::int64_t width = std::int64_t(EndMatrixIndex.x) - StartMatrixIndex.x;
        const std::int64_t height = std::int64_t(EndMatrixIndex.y) - StartMatrixIndex.y;
        return width > 0 && height > 0 ? width * height : 0;  // 32-bit corners: no overflow
    }
    /// Two records describe the same region when their corners match.
    bool SameRegion(const ExpandMapData& other) const {
        return StartMatrixIndex == other.StartMatrixIndex && EndMatrixIndex == other.EndMatrixIndex;
    }
};

}  // namespace Mirewick::World
