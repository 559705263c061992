#include "app/GoalsSummary.h"

#include <nlohmann/json.hpp>

#include "core/AssemblyRegistry.h"
#include "guests/AnimalGuestManager.h"
#include "milestones/MilestoneManager.h"
#include "rewards/EventManager.h"

namespace Mirewick {

void GoalsSummary::Add(nlohmann::json& summary, const AssemblyRegistry& assembled) {
    // The number of milestones reached (the current milestone's index).
    const MilestoneManager* milestones = assembled.Find<MilestoneManager>();
    summary["milestoneIndex"] = milestones ? milestones->CurrentMilestoneIndex() : 0;
    // Each guest centre's guest ("" when none) and the items on its mat.
    nlohmann::json guests = nlohmann::json::array();
    if (const AnimalGuestManager* manager = assembled.Find<AnimalGuestManager>()) {
        for (const AnimalGuestBuildingData& record : manager->CurrentSaveData().GuestBuildingDataList) {
            guests.push_back({{"guest", record.GuestID}, {"mat", record.PlacedItemList}});
        }
    }
    summary["guests"] = guests;
    // The lifetime counters as they are kept in the preferences.
    summary["lifetimeEvents"] = {{"current", EventManager::EventData.CurrentCommonEventData},
                                 {"total", EventManager::EventData.TotalCommonEventData}};
}

}  // namespace Mirewick
