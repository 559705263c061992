/*
 * Fills a complete building record from separate values, splitting the cell into the two saved
 * coordinates.
 */
#include "persistence/PlayerBuildingData.h"

#include <utility>

namespace Mirewick::World {

// Both strings are moved into the record to spare a second copy. BuildingUniqueID stays empty
// here, so until it is set SamePlacement compares such fresh records by cell alone.
PlayerBuildingData::PlayerBuildingData(std::string variantID, std::int32_t level, Engine::Vec2Int cell,
                                       std::int64_t buildDate, std::int64_t finishConstructionDate,
                                       float incomeNotClaimedYet, std::string craftingItem,
                                       std::int32_t craftingAmount, std::int64_t craftingFinish,
                                       bool isDeleted)
    : BuildingVariantID(std::move(variantID)),
      LevelBuilding(level),
      MatrixPositionX(cell.x),
      MatrixPositionY(cell.y),
      BuildDate(buildDate),
      FinishConstructionDate(finishConstructionDate),
      IncomeNotClaimedYet(incomeNotClaimedYet),
      LastCraftingItem(std::move(craftingItem)),
      LastCraftingItemAmount(craftingAmount),
      LastCraftingFinishTimeLeft(craftingFinish),
      IsDeleted(isDeleted) {}

}  // namespace Mirewick::World
