#pragma once

#include <vector>

#include "buildings/SO_BuildingUniqueFunctionData.h"

namespace Mirewick {

/// A resident house brings frogs to town: each time it stands working it houses its level's
/// frogs at its cell, and it sends them away again when it is upgraded (the old level's count)
/// or destroyed. Frogs are not saved, so every start houses them anew.
class SO_BuildingUniqueFunctionData_ResidentHouse : public SO_BuildingUniqueFunctionData {
public:
    static constexpr const char* MISSING_CELL_MESSAGE = "Resident House Cell Missing, Building Unique ID: ";

    /// Frogs per level, indexed by level (element 0 is never read for a standing house).
    std::vector<int> _amountUpgradePerLevel;

    static constexpr const char* FROGS_HOUSED_TITLE = TrMark("Frogs living here");

    void ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building, bool isLastLevelActive) override;
    void BuildingUnderConstruction(IUniqueFunctionBuilding& building, bool isEffectActive) override;
    void BuildingDestroyed(IUniqueFunctionBuilding& building) override;
    /// The frogs the house gives a home at `level`.
    std::vector<InfoLine> InfoLines(int level) const override;

private:
    void Dispossess(int level) const;
};

}  // namespace Mirewick
