#include "buildings/SO_BuildingUniqueFunctionData_ClockTower.h"

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "buildings/IUniqueFunctionBuilding.h"

namespace Mirewick {

void SO_BuildingUniqueFunctionData_ClockTower::RaiseIdleCap(int level) const {
    std::optional<int> hours = AmountAtLevel(_amountUpgradePerLevel, level);
    if (hours && BuildingUniqueFunctionEffectAction::SetClockTowerEffect) {
        BuildingUniqueFunctionEffectAction::SetClockTowerEffect(*hours);
    }
}

void SO_BuildingUniqueFunctionData_ClockTower::ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building,
                                                                          bool /*isLastLevelActive*/) {
    RaiseIdleCap(building.LevelBuilding());
}

void SO_BuildingUniqueFunctionData_ClockTower::BuildingUnderConstruction(IUniqueFunctionBuilding& building,
                                                                         bool /*isEffectActive*/) {
    const int level = building.LevelBuilding();
    if (level >= 1) {
        RaiseIdleCap(level);
    }
}

void SO_BuildingUniqueFunctionData_ClockTower::BuildingDestroyed(IUniqueFunctionBuilding& /*building*/) {}

std::vector<SO_BuildingUniqueFunctionData::InfoLine> SO_BuildingUniqueFunctionData_ClockTower::InfoLines(
    int level) const {
    std::optional<int> hours = AmountAtLevel(_amountUpgradePerLevel, level);
    if (!hours) {
        return {};
    }
    std::vector<InfoLine> lines{{Tr(IDLE_TIME_TITLE), TrFormat(IDLE_HOURS_AMOUNT, {std::to_string(*hours)})}};
    // One entry more than the tower has levels: a following entry is what an upgrade brings.
    if (level + 1 < static_cast<int>(_amountUpgradePerLevel.size())) {
        lines.push_back({Tr(NEXT_LEVEL_TITLE),
                         TrFormat(IDLE_HOURS_AMOUNT, {std::to_string(_amountUpgradePerLevel[level + 1])})});
    }
    return lines;
}

}  // namespace Mirewick
