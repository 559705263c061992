#pragma once

#include <memory>
#include <vector>

#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "buildings/SO_BuildingUniqueFunctionData_ResidentHouse.h"
#include "core/ContentSection.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

class SO_PlayerItemDataStorage;

/// "buildings.json": the building catalogue. One entry per variant:
///
///     { "VariantID": "Cafe", "BuildingName": "Cafe", "Template": "BuildingCafe",
///       "Footprint": [2, 2],
///       "UniqueEffect": { "Type": "ClockTower", "_amountUpgradePerLevel": [0, 10, 12, 16] },
///       "DataPerLevels": [ { "Level": 1, "Prices": [...], "ConstructionTime": 20,
///                            "BuildingIcon": "buildings/Cafe_1.svg", "FrogSprites": [...],
///                            "FrogVisitorsTemplates": [...], "IdleIncomeData": {...},
///                            "CraftingDatas": [...] }, ... ] }
///
/// Levels are listed in order from 1. Effect types: "ClockTower" and "ResidentHouse"
/// (`_amountUpgradePerLevel`, one element per level plus element 0), "BankDeposit"
/// (`IncomeIndicator`, `_depositData`) and "FoodcartTrade" (`_foodcartDatas`); banks and food
/// carts need terms for every level.
class BuildingsContentSection : public ContentSection {
public:
    std::string FileName() const override { return "buildings.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;
    /// Footprints must fit the town's grid and resident houses bring at most one frog per cell
    /// of its land (see `ExpansionContentSection`).
    void Validate(ContentLoadContext& context) override;

    const SO_BuildingStaticDatas& Catalogue() const { return _catalogue; }

private:
    struct ResidentHouse {
        const SO_BuildingUniqueFunctionData_ResidentHouse* effect;
        std::string tablePath;
    };

    void LoadVariant(const ContentNode& entry, ContentLoadContext& context,
                     const SO_PlayerItemDataStorage* items, bool keep);
    SO_BuildingDataPerLevel LoadLevel(const ContentNode& node, int expectedLevel, ContentLoadContext& context,
                                      const SO_PlayerItemDataStorage* items);
    std::unique_ptr<SO_BuildingUniqueFunctionData> LoadEffect(const ContentNode& node, int levelCount,
                                                              const std::string& templateClass,
                                                              const SO_PlayerItemDataStorage* items);

    std::vector<std::unique_ptr<SO_BuildingID>> _ids;
    std::vector<std::unique_ptr<SO_BuildingGeneralData>> _datas;
    std::vector<std::unique_ptr<SO_BuildingUniqueFunctionData>> _effects;
    SO_BuildingStaticDatas _catalogue;
    /// JSON pointer of each kept variant's footprint, in catalogue order.
    std::vector<std::string> _footprintPaths;
    std::vector<ResidentHouse> _residentHouses;
};

}  // namespace Mirewick
