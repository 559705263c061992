#pragma once

#include <string>
#include <vector>

#include "engine/Channel.h"

namespace Mirewick {

/// How far each building variant may be upgraded: level 1 until a milestone reward raises it.
///
/// The caps are part of the player's saved state, one integer per raised variant, so a cap
/// earned once stays earned across restarts. Because of that only a newly claimed reward adds to
/// a cap; a reward that the milestones announce again at start-up (`isNewData` false) is already
/// counted in the saved cap and changes nothing. Only variants whose cap was raised have an
/// entry, in the order they were first raised.
class UpgradeBuildingMilestoneData {
public:
    static constexpr int INITIALIZE_BUILDING_LEVEL = 1;
    /// {0} is the variant ID; the value is the variant's cap.
    static constexpr const char* INT_BUILDING_MAX_LEVEL_DATA_KEY_INDEXES =
        "Player_Building_Upgrade_Max_Level_Data_Key_ID:{0}";

    struct BuildingData {
        std::string BuildingVariantID;
        int CurrentMaxBuildingLevel = INITIALIZE_BUILDING_LEVEL;
    };

    /// Joins the milestones' cap channel.
    UpgradeBuildingMilestoneData();

    /// Reads the saved caps of these variants; a saved cap below 1 is damage and is ignored.
    void LoadData(const std::vector<std::string>& variantIDs);

    /// A milestone raised the cap of `buildingID` by `increaseAmount`; saved at once.
    void OnMilestoneIncreaseUgradeLevel(const std::string& buildingID, int increaseAmount, bool isNewData);
    int GetCurrentMaxBuildingLevel(const std::string& buildingVariantID) const;

    const std::vector<BuildingData>& UpgradeBuildingDatas() const { return upgradeBuildingDatas; }

    static std::string Key(const std::string& variantID);

private:
    std::vector<BuildingData> upgradeBuildingDatas;
    Engine::Subscription _onIncrease;
};

}  // namespace Mirewick
