#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/IdleIncome.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/ComponentRef.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

class Frog;

namespace Mirewick {
class IRuntimeTimerController;
class SO_BuildingID;
}  // namespace Mirewick

namespace Mirewick::World {

/// The visit income of one facility (a building or decoration whose level earns from visits).
///
/// It keeps its visitor slots filled: every runtime second it calls one more free frog while
/// it has room (counting frogs on their way), a frog that arrives takes the first empty slot
/// for one visit, and when the visit is over the frog leaves and the visit's Pebbles go into the
/// store of uncollected income. The store is collected in whole units of the collection unit,
/// only while it holds more than one unit; the rest stays.
///
/// Time away also earns: at start the time since the last visit to the game (never before the
/// facility was finished), within the idle cap less the time the uncollected store already
/// stands for, pays one visit for every whole visit's length but the last. It is worked out at
/// once, not visit by visit.
///
/// Frogs are called with callbacks that hold the facility weakly: a frog arriving after the
/// facility was taken off the map goes back to the world and pays nothing.
class FasilityIncome : public IdleIncome, public std::enable_shared_from_this<FasilityIncome> {
public:
    static constexpr const char* INCOME_INFO_STR = TrMark("Pebbles Per Usage");
    /// Time away shorter than this earns nothing.
    static constexpr double MIN_OFFLINE_SECONDS = 60.0;

    /// `incomeNotClaimed` is the saved store; `buildingFinishDate` (date ticks) when the
    /// facility was finished. A collection unit below 1 is taken as 1 (the collection would
    /// never end).
    FasilityIncome(const SO_BuildingID* buildingID, float timePerUsage, float incomeAmount,
                   int minCollectPebbles, int maxCapacity, float incomeNotClaimed,
                   std::int64_t buildingFinishDate);
    ~FasilityIncome() override;
    FasilityIncome(const FasilityIncome&) = delete;
    FasilityIncome& operator=(const FasilityIncome&) = delete;

    /// Waits for the clock, adds the income of the time away, reports collectable income (to
    /// `onIncomeInInitialize` and the indicator) and joins the runtime tick; a routine run by
    /// the owner (which must stop it before the facility goes). Hold the facility in a
    /// `shared_ptr` before running it.
    Engine::Routine Initialize(std::function<void()> onIncomeInInitialize);
    /// The runtime tick: finished visits pay and free their slots, and one more frog is called.
    void RuntimeIncome(int second);
    void OnCallingFrog(Frog* frog);
    void OnFrogReachDestiny(Frog* frog);
    void ReturnFrog(int frogVisitorIdx);

    void SetFrogSprites(std::vector<Engine::Sprite> sprites) { _frogSprites = std::move(sprites); }
    /// Where called frogs jump in.
    void SetObjectPosition(Engine::Vec3 worldPos) { _objectWorldPosition = {worldPos.x, worldPos.y, 0.0f}; }
    /// Where called frogs jump in, asked at each call: a facility that was moved is found where
    /// it stands now.
    void SetObjectPositionSource(std::function<Engine::Vec3()> source) {
        _positionSource = std::move(source);
    }
    /// The owner's visit display: slot, entering.
    void SetFrogVisitAction(std::function<void(int, bool)> onFrogVisit) {
        OnFrogVisit = std::move(onFrogVisit);
    }
    /// Called after every change of the store, so the owner can have it saved.
    void SetOnIncomeChanged(std::function<void()> onIncomeChanged) {
        OnIncomeChanged = std::move(onIncomeChanged);
    }

    // IdleIncome.
    bool IsCollectIncome() const override;
    const std::vector<bool>& GetCurrentVisitorsSlotState() override;
    int GetVisitorCapacity() const override { return _maxVisitorsCapacity; }
    float GetIncomePebblesNotClaimedYet() const override { return pebblesTotal; }
    std::vector<PaymentCurrency> GetIncomeAmount() override;
    void SetOnIncomeTime(std::function<void()> onIncomeTime) override {
        OnIncomeTime = std::move(onIncomeTime);
    }
    void SetInfoPanel(PanelObjectInfo* infoPanel) override;
    void DeactiveIdleIncome() override;

    /// How many visits `budgetSeconds` of time away pays for: one per whole visit's length but
    /// the last (visits do not overlap while the game is closed).
    static std::int64_t OfflineVisits(double budgetSeconds, double timePerUsage);
    /// Adds the income of the time away; answers the Pebbles added.
    float AddOfflineIncome();

    // State, for the owner and tests.
    int CurrentVisitorsCount() const { return currentVisitorsCount; }
    const std::vector<float>& UsageTimers() const { return usageTimers; }
    int CollectTotal() const { return collectTotal; }
    bool IsActive() const { return isActive; }
    const SO_BuildingID* BuildingID() const { return _buildingID; }

private:
    IRuntimeTimerController* Clock();
    bool Occupied(int slot) const;

    const SO_BuildingID* _buildingID = nullptr;
    float _incomeAmount = 0.0f;
    int _maxVisitorsCapacity = 0;
    int _minCollectPebbles = 1;
    std::int64_t initializeBuildingFinishDate = 0;
    float _timePerUsage = 0.0f;
    float pebblesTotal = 0.0f;
    int currentVisitorsCount = 0;
    std::vector<bool> currentVisitorsSlotState;
    std::function<void()> OnIncomeTime;
    std::function<void(int, bool)> OnFrogVisit;
    std::function<void()> OnIncomeChanged;
    std::vector<float> usageTimers;
    std::vector<Engine::ComponentRef<Frog>> frogVisitors;
    std::vector<Engine::Sprite> _frogSprites;
    int collectTotal = 0;
    IRuntimeTimerController* _timerController = nullptr;
    Engine::Vec3 _objectWorldPosition{};
    std::function<Engine::Vec3()> _positionSource;
    bool isActive = true;
    Engine::Subscription _runtimeTick;
};

}  // namespace Mirewick::World
