#pragma once

#include <string>
#include <vector>

#include "buildings/BankDepositData.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"

namespace Mirewick {

/// A bank runs deposits: whenever it stands working it gets its level's deposit terms and a
/// fresh claim indicator, through `BuildingUniqueFunctionEffectAction::SetDepositController`.
class SO_BuildingUniqueFunctionData_BankDeposit : public SO_BuildingUniqueFunctionData {
public:
    static constexpr const char* MISSING_LEVEL_MESSAGE = "Error Missing Deposit Data Level: ";

    std::vector<BankDepositData> _depositData;
    /// Object template of the claim indicator shown over the bank.
    std::string IncomeIndicator;

    /// The terms whose `Level` equals `lvl`; a miss is logged and yields null.
    const BankDepositData* GetDepositDataByLevel(int lvl) const;

    void ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building, bool isLastLevelActive) override;
    void BuildingUnderConstruction(IUniqueFunctionBuilding& building, bool isEffectActive) override;
    void BuildingDestroyed(IUniqueFunctionBuilding& building) override;
};

}  // namespace Mirewick
