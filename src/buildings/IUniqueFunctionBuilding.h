#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"

namespace Mirewick {

/// The view of a placed building that special effects work with: which level it stands at, where
/// it stands and under which unique ID the town knows it. `MapBuilding` provides it; keeping the
/// effects on this narrow view lets them run without a scene. The signatures match
/// `World::MapBuilding`'s, so one override in a building class answers both.
class IUniqueFunctionBuilding {
public:
    virtual ~IUniqueFunctionBuilding() = default;
    /// The current level (an upgrade being built already counts as the new level).
    virtual int LevelBuilding() const = 0;
    /// The anchor cell.
    virtual Engine::Vec2Int MatrixPosition() const = 0;
    virtual const std::string& BuildingUniqueID() const = 0;
    /// The world centre of a town cell, or none when the cell is not playable ground.
    virtual std::optional<Engine::Vec2> CellWorldPosition(Engine::Vec2Int cell) const = 0;
};

}  // namespace Mirewick
