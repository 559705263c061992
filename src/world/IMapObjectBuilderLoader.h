#pragma once

namespace Mirewick::World {

class MapBuilding;
class MapDecoration;
class MapPond;
class PlayerBuildingData;
class PlayerDecorationData;
class PlayerPondData;

/// What the save layer asks of the map object builder: turn saved records into objects on the
/// map, and refit a pond after its record gained or lost tiles. Every load answers null for a
/// record it cannot rebuild (deleted, unknown variant); the save layer skips such records.
class IMapObjectBuilderLoader {
public:
    virtual ~IMapObjectBuilderLoader() = default;

    /// A building, placed and shown; one still under construction is handed to a construction
    /// site and comes back hidden.
    virtual MapBuilding* LoadObject(const PlayerBuildingData& buildingData) = 0;
    virtual MapDecoration* LoadObject(const PlayerDecorationData& decorationData) = 0;
    /// The pond of a variant, its tiles painted and its frog summons scheduled.
    virtual MapPond* LoadObject(const PlayerPondData& pondData) = 0;
    /// `pondData` has already been merged (`spawnNewFrog` true: tiles bought) or trimmed (false:
    /// tiles deleted).
    virtual void UpdatePlayerPond(MapPond* pond, const PlayerPondData& pondData, bool spawnNewFrog) = 0;
};

}  // namespace Mirewick::World
