#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Mirewick::World {

/// The saved state of one pond variant: all its tiles, in the order they were bought. A town has
/// at most one record per variant; buying more tiles of a variant grows its record, and a pond
/// whose tiles were all removed stays with size 0.
class PlayerPondData {
public:
    PlayerPondData() = default;
    /// The size is taken from the tiles. The two coordinate arrays must have the same length;
    /// extra entries of the longer one are dropped (and logged).
    PlayerPondData(std::string variantID, std::vector<std::int32_t> tilesX, std::vector<std::int32_t> tilesY,
                   std::int32_t frogSpawnedCount, std::int64_t lastModifyDate);

    std::string VariantsID;
    /// Tile k is at cell (TilesPositionX[k], TilesPositionY[k]).
    std::vector<std::int32_t> TilesPositionX;
    std::vector<std::int32_t> TilesPositionY;
    /// Frogs this pond has produced.
    std::int32_t FrogSpawnedCount = 0;
    /// When tiles were last added (ticks).
    std::int64_t LastModifyDate = 0;
    /// Always the number of tiles.
    std::int32_t PondSize = 0;

    Engine::Vec2Int Tile(std::size_t k) const { return {TilesPositionX[k], TilesPositionY[k]}; }
    std::vector<Engine::Vec2Int> Tiles() const;

    /// Appends the tiles of `other` after this pond's own and takes its modify date; the frog
    /// count stays.
    void AppendTiles(const PlayerPondData& other);
    /// For each cell, takes out the first tile at that cell; the others keep their order. The
    /// frog count is lowered to the new size when it was larger. Returns how many tiles went.
    int RemoveTiles(const std::vector<Engine::Vec2Int>& cells);

    bool operator==(const PlayerPondData&) const = default;
};

}  // namespace Mirewick::World
