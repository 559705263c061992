#pragma once

#include <string>

#include "engine/Sprite.h"
#include "milestones/MilestoneRewardBase.h"

namespace Mirewick {
class SO_BuildingGeneralData;
}

/// What the rewards about one building share: the building, its ID, name and first-level icon.
class SO_MilestoneBuildingReward : public MilestoneRewardBase {
public:
    /// The building this reward is about, and the pixel size its first-level picture is drawn
    /// at (its footprint's), for the icon shown on the panel.
    void SetBuilding(const Mirewick::SO_BuildingGeneralData* building, Engine::Vec2Int iconPixelSize);
    const Mirewick::SO_BuildingGeneralData* BuildingData() const { return _building; }

    /// The variant ID, or "" without a building.
    const std::string& BuildingID() const;
    /// The name the player sees, or "" without one.
    const std::string& BuildingName() const;
    /// The first level's picture (an empty sprite without levels).
    const Engine::Sprite& BuildingIcon() const { return _icon; }

protected:
    bool NamesBuilding(const std::string& buildingID) const override;

private:
    const Mirewick::SO_BuildingGeneralData* _building = nullptr;
    Engine::Sprite _icon;
};
