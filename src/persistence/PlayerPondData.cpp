/*
 * Stores the tiles of one pond variant as two parallel coordinate arrays and keeps the tile count
 * in step with them. Building, growing and shrinking a pond edit both arrays alike and then take
 * `PondSize` from the x array, so the two must stay equally long.
 */
#include "persistence/PlayerPondData.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace Mirewick::World {

PlayerPondData::PlayerPondData(std::string variantID, std::vector<std::int32_t> tilesX,
                               std::vector<std::int32_t> tilesY, std::int32_t frogSpawnedCount,
                               std::int64_t lastModifyDate)
    : VariantsID(std::move(variantID)),
      TilesPositionX(std::move(tilesX)),
      TilesPositionY(std::move(tilesY)),
      FrogSpawnedCount(frogSpawnedCount),
      LastModifyDate(lastModifyDate) {
    if (TilesPositionX.size() != TilesPositionY.size()) {
        Engine::Log::Error("Pond " + VariantsID + " got " + std::to_string(TilesPositionX.size()) +
                           " x and " + std::to_string(TilesPositionY.size()) +
                           " y coordinates; keeping the complete tiles only");
        // With three x and two y values, two tiles remain: the third x has no partner and cannot
        // name a cell.
        const std::size_t tiles = std::min(TilesPositionX.size(), TilesPositionY.size());
        TilesPositionX.resize(tiles);
        TilesPositionY.resize(tiles);
    }
    PondSize = static_cast<std::int32_t>(TilesPositionX.size());
}

std::vector<Engine::Vec2Int> PlayerPondData::Tiles() const {
    std::vector<Engine::Vec2Int> tiles;
    tiles.reserve(TilesPositionX.size());
    for (std::size_t k = 0; k < TilesPositionX.size(); ++k) {
        tiles.push_back(Tile(k));
    }
    return tiles;
}

void PlayerPondData::AppendTiles(const PlayerPondData& other) {
    TilesPositionX.insert(TilesPositionX.end(), other.TilesPositionX.begin(), other.TilesPositionX.end());
    TilesPositionY.insert(TilesPositionY.end(), other.TilesPositionY.begin(), other.TilesPositionY.end());
    PondSize = static_cast<std::int32_t>(TilesPositionX.size());
    LastModifyDate = other.LastModifyDate;
}

int PlayerPondData::RemoveTiles(const std::vector<Engine::Vec2Int>& cells) {
    int removed = 0;
    // A cell without a tile here is passed over, so a caller may hand in cells that belong to
    // other ponds.
    for (const Engine::Vec2Int cell : cells) {
        for (std::size_t k = 0; k < TilesPositionX.size(); ++k) {
            if (Tile(k) == cell) {
                TilesPositionX.erase(TilesPositionX.begin() + static_cast<std::ptrdiff_t>(k));
                TilesPositionY.erase(TilesPositionY.begin() + static_cast<std::ptrdiff_t>(k));
                ++removed;
                // The erase moved the later tiles down by one. Stopping here keeps `k` from
                // skipping a tile and limits each listed cell to one removal.
                break;
            }
        }
    }
    if (removed > 0) {
        PondSize = static_cast<std::int32_t>(TilesPositionX.size());
        // A pond of 6 tiles with 5 frogs that loses 3 tiles ends with 3 frogs; with 2 frogs it
        // would keep both.
        FrogSpawnedCount = std::min(FrogSpawnedCount, PondSize);
    }
    return removed;
}

}  // namespace Mirewick::World
