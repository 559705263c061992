#pragma once

#include "engine/Math.h"

namespace Mirewick::World {

class IBaseGround;

/// The town grid as the rest of the game sees it: cells by matrix position. Reached through
/// `StaticInterface::MapInGridSystem`.
class IMapInGridSystem {
public:
    virtual ~IMapInGridSystem() = default;
    /// The playable cell at `matrixPos`, or null where there is none (outside the grid, a border
    /// cell or a gap between regions).
    virtual IBaseGround* GetGridBaseByMatrix(Engine::Vec2Int matrixPos) = 0;
};

}  // namespace Mirewick::World
