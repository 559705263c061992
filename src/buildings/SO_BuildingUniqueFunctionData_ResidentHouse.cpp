#include "buildings/SO_BuildingUniqueFunctionData_ResidentHouse.h"

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "buildings/IUniqueFunctionBuilding.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"

namespace Mirewick {

void SO_BuildingUniqueFunctionData_ResidentHouse::ActiveUniqueFunctionEffect(
    IUniqueFunctionBuilding& building, bool /*isLastLevelActive*/) {
    std::optional<int> frogs = AmountAtLevel(_amountUpgradePerLevel, building.LevelBuilding());
    if (!frogs) {
        return;
    }
    // A house whose anchor is no longer playable ground is skipped rather than housing frogs
    // somewhere arbitrary.
    std::optional<Engine::Vec2> cellPosition = building.CellWorldPosition(building.MatrixPosition());
    if (!cellPosition) {
        Engine::Log::Warning(std::string(MISSING_CELL_MESSAGE) + building.BuildingUniqueID());
        return;
    }
    if (BuildingUniqueFunctionEffectAction::SetResidentHouseEffect) {
        BuildingUniqueFunctionEffectAction::SetResidentHouseEffect(*cellPosition, *frogs);
    }
}

void SO_BuildingUniqueFunctionData_ResidentHouse::BuildingUnderConstruction(IUniqueFunctionBuilding& building,
                                                                            bool isEffectActive) {
    if (isEffectActive) {
        // The upgrade has already raised the level: the frogs to send away are those of the level
        // being replaced.
        Dispossess(building.LevelBuilding() - 1);
    }
}

void SO_BuildingUniqueFunctionData_ResidentHouse::BuildingDestroyed(IUniqueFunctionBuilding& building) {
    Dispossess(building.LevelBuilding());
}

std::vector<SO_BuildingUniqueFunctionData::InfoLine> SO_BuildingUniqueFunctionData_ResidentHouse::InfoLines(
    int level) const {
    return LevelAmountLines(_amountUpgradePerLevel, level, FROGS_HOUSED_TITLE,
                            [](int frogs) { return std::to_string(frogs); });
}

void SO_BuildingUniqueFunctionData_ResidentHouse::Dispossess(int level) const {
    if (std::optional<int> frogs = AmountAtLevel(_amountUpgradePerLevel, level)) {
        StaticEventsManager::DispossessFrog.Invoke(*frogs);
    }
}

}  // namespace Mirewick
