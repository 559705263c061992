/*
 * Four building events set one flag, which the next update turns into a single progress report.
 */
#include "milestones/BuildingCountProgressReporter.h"

#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"

using Mirewick::StaticEventsManager;

void BuildingCountProgressReporter::OnCreate() {
    auto later = [this] { _pending = true; };
    _subscriptions.push_back(StaticEventsManager::OnBuildingBuilded.Subscribe([later](auto*) { later(); }));
    _subscriptions.push_back(
        StaticEventsManager::OnBuildingLoaded.Subscribe([later](const auto&) { later(); }));
    _subscriptions.push_back(
        StaticEventsManager::OnInitializeUpgradeBuilding.Subscribe([later](const auto&) { later(); }));
    _subscriptions.push_back(StaticEventsManager::OnBuildingEdited.Subscribe(
        [later](const std::string&, Engine::Vec2Int, bool isDeleted,
                Mirewick::World::IMapObject::MapObjectId kind) {
            // This event also covers edits that delete nothing and other kinds of map object, so
            // only a deleted building sets the flag.
            if (isDeleted && kind == Mirewick::World::IMapObject::MapObjectId::Building) {
                later();
            }
        }));
}

void BuildingCountProgressReporter::OnUpdate(float) {
    if (!_pending) {
        return;
    }
    // Cleared before the call, so that a building event raised by a listener during it is kept for
    // the next frame instead of being wiped.
    _pending = false;
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(_requirementTypeID);
}

void BuildingCountProgressReporter::OnDestroy() {
    _subscriptions.clear();
}
