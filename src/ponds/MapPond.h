#pragma once

#include "world/IMapObject.h"

namespace Mirewick {
class SO_PondID;
}

namespace Mirewick::World {

/// All tiles of one pond variant the player owns, however scattered, recorded on each of them as
/// their map object; it summons frogs, one per tile.
///
/// This declares what the grid and the save layer read from a pond; the covered positions
/// (`GetGridsPosition`) are its tiles in stored order.
class MapPond : public IMapObject {
public:
    MapObjectId GetObjectId() override { return MapObjectId::Pond; }
    bool IsFasilityBuilding() override { return false; }

    virtual const SO_PondID* PondVariantID() const = 0;
    /// Frogs this pond has produced.
    virtual int FrogSpawnedCount() const = 0;
};

}  // namespace Mirewick::World
