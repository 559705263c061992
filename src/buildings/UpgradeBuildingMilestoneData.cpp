/*
 * Holds the upgrade cap of each raised variant in memory and mirrors it to the saved preferences.
 * LoadData fills the list, milestone announcements then add to it and write the new total at once,
 * and readers fall back to level 1 for variants without an entry. LoadData has to come before the
 * first new reward: with a saved cap of 4, a reward of 1 handled earlier would start from 1 and
 * store 2.
 */
#include "buildings/UpgradeBuildingMilestoneData.h"

#include <algorithm>

#include "core/StaticMilestoneManager.h"
#include "engine/Log.h"
#include "persistence/SaveKey.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

UpgradeBuildingMilestoneData::UpgradeBuildingMilestoneData() {
    // The callback keeps `this`, so the object must stay at its address while subscribed.
    _onIncrease = StaticMilestoneManager::OnIncreaseBuildingUpgradeMaxLevel.Subscribe(
        [this](const std::string& id, int increase, bool isNewData) {
            OnMilestoneIncreaseUgradeLevel(id, increase, isNewData);
        });
}

std::string UpgradeBuildingMilestoneData::Key(const std::string& variantID) {
    return SaveKey::Format(INT_BUILDING_MAX_LEVEL_DATA_KEY_INDEXES, {std::string_view(variantID)});
}

void UpgradeBuildingMilestoneData::LoadData(const std::vector<std::string>& variantIDs) {
    upgradeBuildingDatas.clear();
    for (const std::string& id : variantIDs) {
        const std::string key = Key(id);
        // Variants without a saved cap get no entry, which keeps the list to those that were
        // raised.
        if (!StaticJsonPrefs::HasKey(key)) {
            continue;
        }
        const int cap = StaticJsonPrefs::GetInt(key, INITIALIZE_BUILDING_LEVEL);
        if (cap < INITIALIZE_BUILDING_LEVEL) {
            Engine::Log::Warning("Ignoring the saved upgrade cap " + std::to_string(cap) + " of " + id);
            continue;
        }
        upgradeBuildingDatas.push_back({id, cap});
    }
}

void UpgradeBuildingMilestoneData::OnMilestoneIncreaseUgradeLevel(const std::string& buildingID,
                                                                  int increaseAmount, bool isNewData) {
    if (!isNewData || increaseAmount <= 0) {
        return;
    }
    auto it = std::find_if(upgradeBuildingDatas.begin(), upgradeBuildingDatas.end(),
                           [&](const BuildingData& d) { return d.BuildingVariantID == buildingID; });
    // The total for a variant without an entry: a first reward of 2 makes the cap 1 + 2 = 3, and a
    // later reward of 1 finds that entry and makes it 4.
    int cap = INITIALIZE_BUILDING_LEVEL + increaseAmount;
    if (it != upgradeBuildingDatas.end()) {
        it->CurrentMaxBuildingLevel += increaseAmount;
        cap = it->CurrentMaxBuildingLevel;
    } else {
        upgradeBuildingDatas.push_back({buildingID, cap});
    }
    // The full cap is stored, not the increase, so LoadData can take the value as it is.
    StaticJsonPrefs::SetInt(Key(buildingID), cap);
    StaticJsonPrefs::SaveCachedData();
}

int UpgradeBuildingMilestoneData::GetCurrentMaxBuildingLevel(const std::string& buildingVariantID) const {
    for (const BuildingData& d : upgradeBuildingDatas) {
        if (d.BuildingVariantID == buildingVariantID) {
            return d.CurrentMaxBuildingLevel;
        }
    }
    return INITIALIZE_BUILDING_LEVEL;
}

}  // namespace Mirewick
