/*
 * Hands a working bank the deposit terms of its current level through an optional global hook. The
 * terms are found by their own Level value, not by position, so the table may be in any order.
 */
#include "buildings/SO_BuildingUniqueFunctionData_BankDeposit.h"

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "buildings/IUniqueFunctionBuilding.h"
#include "engine/Log.h"

namespace Mirewick {

// The first entry with the level wins. The pointer leads into _depositData, so it lasts only while
// that vector is left unchanged.
const BankDepositData* SO_BuildingUniqueFunctionData_BankDeposit::GetDepositDataByLevel(int lvl) const {
    for (const BankDepositData& data : _depositData) {
        if (data.Level == lvl) {
            return &data;
        }
    }
    Engine::Log::Error(std::string(MISSING_LEVEL_MESSAGE) + std::to_string(lvl));
    return nullptr;
}

// The flag is ignored: a bank back from an upgrade needs its controller set again, now with the
// new level's terms.
void SO_BuildingUniqueFunctionData_BankDeposit::ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building,
                                                                           bool /*isLastLevelActive*/) {
    // Without terms for its level the bank gets no deposit controller at all.
    const BankDepositData* depositData = GetDepositDataByLevel(building.LevelBuilding());
    if (depositData != nullptr && BuildingUniqueFunctionEffectAction::SetDepositController) {
        BuildingUniqueFunctionEffectAction::SetDepositController(building, *depositData, IncomeIndicator);
    }
}

void SO_BuildingUniqueFunctionData_BankDeposit::BuildingUnderConstruction(
    IUniqueFunctionBuilding& /*building*/, bool /*isEffectActive*/) {}

void SO_BuildingUniqueFunctionData_BankDeposit::BuildingDestroyed(IUniqueFunctionBuilding& /*building*/) {}

}  // namespace Mirewick
