#pragma once

#include <vector>

#include "buildings/SO_BuildingUniqueFunctionData.h"

namespace Mirewick {

/// A clock tower raises how much time away counts for offline income: while it stands (or is
/// being built up to a level) the town's maximum idle time becomes its level's hours. The cap is
/// not lowered when a tower goes; it holds until the next start.
class SO_BuildingUniqueFunctionData_ClockTower : public SO_BuildingUniqueFunctionData {
public:
    /// The longest idle time a tower may grant, a year: idle time is counted in 32-bit seconds,
    /// and this stays far inside them.
    static constexpr int MAX_IDLE_HOURS = 24 * 365;

    /// Hours per level, indexed by level (element 0 is never read for a standing tower).
    std::vector<int> _amountUpgradePerLevel;

    static constexpr const char* IDLE_TIME_TITLE = TrMark("Income while away, up to");
    static constexpr const char* IDLE_HOURS_AMOUNT = TrMark("{0} h");

    void ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building, bool isLastLevelActive) override;
    void BuildingUnderConstruction(IUniqueFunctionBuilding& building, bool isEffectActive) override;
    void BuildingDestroyed(IUniqueFunctionBuilding& building) override;
    /// The hours of time away that pay at `level`.
    std::vector<InfoLine> InfoLines(int level) const override;

private:
    void RaiseIdleCap(int level) const;
};

}  // namespace Mirewick
