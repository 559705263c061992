/*
 * Keeps the building a reward is about together with the sprite made from its first level, and
 * answers the ID, name and match queries through that pointer. A missing building or variant reads
 * as an empty string.
 */
#include "milestones/SO_MilestoneBuildingReward.h"

#include "buildings/SO_BuildingGeneralData.h"
#include "world/SO_BuildingID.h"

void SO_MilestoneBuildingReward::SetBuilding(const Mirewick::SO_BuildingGeneralData* building,
                                             Engine::Vec2Int iconPixelSize) {
    _building = building;
    // Reset first, so that a null building or one without levels does not keep the previous
    // building's picture.
    _icon = Engine::Sprite();
    if (building != nullptr && !building->DataPerLevels.empty()) {
        _icon = Engine::Sprite(building->DataPerLevels.front().BuildingIcon, iconPixelSize);
    }
}

const std::string& SO_MilestoneBuildingReward::BuildingID() const {
    static const std::string NONE;
    return _building && _building->VariantID ? _building->VariantID->ID : NONE;
}

const std::string& SO_MilestoneBuildingReward::BuildingName() const {
    static const std::string NONE;
    return _building && _building->VariantID ? _building->VariantID->BuildingName : NONE;
}

// Tests the pointers itself instead of comparing BuildingID(), so an empty ID does not match a
// reward without a building.
bool SO_MilestoneBuildingReward::NamesBuilding(const std::string& buildingID) const {
    return _building != nullptr && _building->VariantID != nullptr && _building->VariantID->ID == buildingID;
}
