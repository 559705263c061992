#pragma once

#include <string>
#include <vector>

#include "ponds/SO_PondTilesData.h"

namespace Mirewick {

class SO_BuildingID;

/// Every pond variant, and the destination identity frogs carry when they walk to a pond. Lookups
/// take the first variant with the wanted ID; a miss is logged.
class SO_PondsTilesStaticDatas {
public:
    static constexpr const char* TILE_NOT_FOUND_MESSAGE = "Tile Not Found :\nPondID :";
    static constexpr const char* POND_NOT_FOUND_MESSAGE = "Pond Not Found :\nPondID :";

    /// Owned by whoever loaded the content.
    std::vector<const SO_PondTilesData*> PondsTiles;
    const SO_BuildingID* SO_Destination = nullptr;

    const Engine::RuleTile* GetTileRuleByID(const SO_PondID& pondID) const;
    /// 0 when the variant is unknown.
    double GetTimePerFrogSummonByID(const SO_PondID& pondID) const;
    const SO_PondID* Get_SO_PondID(const std::string& variantID) const;
    const SO_PondTilesData* GetPondGeneralDataByID(const std::string& variantID) const;
    const SO_BuildingID* Get_SO_Destination() const { return SO_Destination; }

private:
    const SO_PondTilesData* Find(const std::string& variantID) const;
};

}  // namespace Mirewick
