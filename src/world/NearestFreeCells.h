#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"

namespace Mirewick::World {

class IMapInGridSystem;

/// Where the next copy of a batch goes: the pivot cell nearest to a start cell at which a whole
/// footprint lies on playable, free cells.
///
/// After the player places a copy, the ghost moves on to the nearest such spot, so the next
/// press of the adding button never lands on the copy just placed nor on anything built. Nearness
/// is the straight-line distance between pivots (the footprint is the same at every candidate,
/// so it is also the distance between the two footprints' centres); among equally near spots
/// the one first met turning counter-clockwise from the right wins (right, then up, left, down),
/// so a row of copies grows to the right.
class NearestFreeCells {
public:
    NearestFreeCells() = delete;

    /// The nearest pivot within `maxDistance` cells (on either axis) of `from` at which every
    /// cell `pivot + offset` of `footprint` is playable and available; `from` itself when it
    /// fits. None when nothing fits. An empty footprint fits wherever the pivot cell is playable.
    static std::optional<Engine::Vec2Int> Find(IMapInGridSystem& grid, Engine::Vec2Int from,
                                               const std::vector<Engine::Vec2Int>& footprint,
                                               int maxDistance);

    /// Whether the footprint fits at `pivot`.
    static bool Fits(IMapInGridSystem& grid, Engine::Vec2Int pivot,
                     const std::vector<Engine::Vec2Int>& footprint);
};

}  // namespace Mirewick::World
