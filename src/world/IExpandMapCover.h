#pragma once

#include <memory>

namespace Mirewick::World {

class ExpandMapData;
class IMapInGridSystem;

/// What the grid needs from the cover it lays over a region that is neither open from the start
/// nor bought: the cover's object template carries a component implementing this, and the grid
/// hands it the region once the region's cells exist.
class IExpandMapCover {
public:
    virtual ~IExpandMapCover() = default;
    /// Takes the region's cells (they become unavailable and point at the cover) and waits for
    /// the region to be bought.
    virtual void InitializeObject(IMapInGridSystem* gridSystem, std::shared_ptr<ExpandMapData> mapData) = 0;
};

}  // namespace Mirewick::World
