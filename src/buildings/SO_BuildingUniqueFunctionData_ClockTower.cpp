/*
 * Turns a tower's level into hours and passes them to the idle-time hook, both when the tower
 * stands and while it is being built. Both paths go through RaiseIdleCap, where a level outside
 * the table or an unset hook changes nothing.
 */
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
    // Level 0 stands for no level, so its entry must not reach the hook. With {0, 4, 8}, an
    // upgrade from 1 to 2 already reports level 2 here, and 8 hours count while the work goes on.
    if (level >= 1) {
        RaiseIdleCap(level);
    }
}

void SO_BuildingUniqueFunctionData_ClockTower::BuildingDestroyed(IUniqueFunctionBuilding& /*building*/) {}

std::vector<SO_BuildingUniqueFunctionData::InfoLine> SO_BuildingUniqueFunctionData_ClockTower::InfoLines(
    int level) const {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // LevelAmountLines takes.
    return LevelAmountLines(_amountUpgradePerLevel, level, IDLE_TIME_TITLE,
                            [](int hours) { return TrFormat(IDLE_HOURS_AMOUNT, {std::to_string(hours)}); });
}

}  // namespace Mirewick
