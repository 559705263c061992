#include "world/NearestFreeCells.h"

#include <cmath>

#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"

namespace Mirewick::World {

namespace {

/// Counter-clockwise turn from the right, in [0, 2π): the tie-break between equally near spots.
float TurnFromRight(Engine::Vec2Int d) {
    constexpr float FULL_TURN = 6.28318530718f;
    const float a = std::atan2(float(d.y), float(d.x));
    return a < 0.0f ? a + FULL_TURN : a;
}

}  // namespace

bool NearestFreeCells::Fits(IMapInGridSystem& grid, Engine::Vec2Int pivot,
                            const std::vector<Engine::Vec2Int>& footprint) {
    if (footprint.empty()) {
        return grid.GetGridBaseByMatrix(pivot) != nullptr;
    }
    for (Engine::Vec2Int offset : footprint) {
        IBaseGround* cell = grid.GetGridBaseByMatrix(pivot + offset);
        if (!cell || !cell->IsAvailable()) {
            return false;
        }
    }
    return true;
}

std::optional<Engine::Vec2Int> NearestFreeCells::Find(IMapInGridSystem& grid, Engine::Vec2Int from,
                                                      const std::vector<Engine::Vec2Int>& footprint,
                                                      int maxDistance) {
    std::optional<Engine::Vec2Int> best;
    int bestDistance = 0;
    float bestTurn = 0.0f;
    // Ring r holds the cells r steps away on the farther axis; their straight-line distance is at
    // least r, so once r² passes the best squared distance no later ring can win.
    for (int r = 0; r <= maxDistance; ++r) {
        if (best && r * r > bestDistance) {
            break;
        }
        for (int dy = -r; dy <= r; ++dy) {
            // The ring's top and bottom rows whole, its other rows only at their two ends.
            const int step = (dy == -r || dy == r) ? 1 : 2 * r;
            for (int dx = -r; dx <= r; dx += step) {
                const Engine::Vec2Int d{dx, dy};
                const int distance = dx * dx + dy * dy;
                if (best && distance > bestDistance) {
                    continue;
                }
                const float turn = TurnFromRight(d);
                if (best && distance == bestDistance && turn >= bestTurn) {
                    continue;
                }
                if (Fits(grid, from + d, footprint)) {
                    best = from + d;
                    bestDistance = distance;
                    bestTurn = turn;
                }
            }
        }
    }
    return best;
}

}  // namespace Mirewick::World
