#pragma once

#include <functional>
#include <vector>

#include "persistence/PaymentCurrency.h"

namespace Mirewick::World {

class PanelObjectInfo;

/// What an income indicator fronts: visit income that builds up in a store and is collected in
/// whole units. `FasilityIncome` is the game's.
class IdleIncome {
public:
    virtual ~IdleIncome() = default;

    /// There is income to collect.
    virtual bool IsCollectIncome() const = 0;
    /// One entry per visitor slot: a frog is inside.
    virtual const std::vector<bool>& GetCurrentVisitorsSlotState() = 0;
    virtual int GetVisitorCapacity() const = 0;
    virtual float GetIncomePebblesNotClaimedYet() const = 0;
    /// Collects now: pays into the wallet and answers what was paid.
    virtual std::vector<PaymentCurrency> GetIncomeAmount() = 0;
    /// Called whenever income becomes collectable.
    virtual void SetOnIncomeTime(std::function<void()> onIncomeTime) = 0;
    virtual void SetInfoPanel(PanelObjectInfo* infoPanel) = 0;
    /// Stops working: no more frogs are called, those inside go back to the world.
    virtual void DeactiveIdleIncome() = 0;
};

}  // namespace Mirewick::World
