/*
 * Runs the visit income of one facility, both live and for time away. Initialize waits for the
 * clock, credits the time away and only then joins the one-second tick. Each tick first ends
 * finished visits, which adds to the store and frees slots, and then asks for one more frog; that
 * frog passes through OnCallingFrog, OnFrogReachDestiny and finally ReturnFrog. The visitor count
 * rises when a frog is called, not when it arrives, so it can be higher than the number of taken
 * slots. GetIncomeAmount empties the store in whole units into the player's wallet.
 */
#include "buildings/FasilityIncome.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "buildings/PanelObjectInfo.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "frogs/Frog.h"
#include "persistence/PlayerWallet.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick::World {

// Negative capacity and a negative saved store are raised to 0. The slot vectors are sized from
// _maxVisitorsCapacity, which must stay declared before them in the class, because members are
// initialised in declaration order.
FasilityIncome::FasilityIncome(const SO_BuildingID* buildingID, float timePerUsage, float incomeAmount,
                               int minCollectPebbles, int maxCapacity, float incomeNotClaimed,
                               std::int64_t buildingFinishDate)
    : _buildingID(buildingID),
      _incomeAmount(incomeAmount),
      _maxVisitorsCapacity(std::max(maxCapacity, 0)),
      _minCollectPebbles(std::max(minCollectPebbles, 1)),
      initializeBuildingFinishDate(buildingFinishDate),
      _timePerUsage(timePerUsage),
      pebblesTotal(std::max(incomeNotClaimed, 0.0f)),
      currentVisitorsSlotState(std::size_t(_maxVisitorsCapacity), false),
      usageTimers(std::size_t(_maxVisitorsCapacity), 0.0f),
      frogVisitors(std::size_t(_maxVisitorsCapacity)),
      _timerController(StaticInterface::RuntimeTimerController) {}

FasilityIncome::~FasilityIncome() = default;

// The controller may not exist yet when the facility is built, so the lookup is repeated until it
// succeeds. Callers still have to handle null.
IRuntimeTimerController* FasilityIncome::Clock() {
    if (!_timerController) {
        _timerController = StaticInterface::RuntimeTimerController;
    }
    return _timerController;
}

// With visits of 30 seconds, a budget of 100 gives ceil(3.33) - 1 = 3 visits, while exactly 90
// gives ceil(3) - 1 = 2. The negated comparisons also turn a zero or negative visit time, a
// negative budget and NaN into 0.
std::int64_t FasilityIncome::OfflineVisits(double budgetSeconds, double timePerUsage) {
    if (!(timePerUsage > 0.0) || !(budgetSeconds > timePerUsage)) {
        return 0;
    }
    // Counting down a visit at a time while more than one visit's length is left pays
    // ceil(budget / time) - 1 visits.
    return std::int64_t(std::ceil(budgetSeconds / timePerUsage)) - 1;
}

float FasilityIncome::AddOfflineIncome() {
    IRuntimeTimerController* clock = Clock();
    if (!clock) {
        return 0.0f;
    }
    const Engine::DateTime now = clock->CurrentTime_DateTime();
    const Engine::DateTime last = clock->LastPlayerLoginBefore();
    const Engine::DateTime finished(initializeBuildingFinishDate);
    // The later of the two dates counts, so a facility finished while the player was away earns
    // only from its finish date.
    const Engine::DateTime reference = last < finished ? finished : last;
    const double span = now.SecondsSince(reference);
    if (span < MIN_OFFLINE_SECONDS) {
        return 0.0f;  // a clock that went back, or a moment away, earns nothing
    }
    // The store already stands for some visits' time: it counts against the cap.
    const double storedTime =
        _incomeAmount > 0.0f ? double(_timePerUsage) * double(pebblesTotal) / double(_incomeAmount) : 0.0;
    // For example, with 30-second visits paying 5, a store of 20 stands for 120 seconds. With a
    // cap of 600 and 1000 seconds away, the budget is min(1000, 480) = 480, which pays 15 visits,
    // or 75 Pebbles. A store beyond the cap makes the budget negative and earns nothing.
    const double budget = std::min(span, double(clock->MaxIdleTimeInSecond()) - storedTime);
    const float earned = float(OfflineVisits(budget, _timePerUsage)) * _incomeAmount;
    pebblesTotal += earned;
    return earned;
}

Engine::Routine FasilityIncome::Initialize(std::function<void()> onIncomeInInitialize) {
    // Run by the owner, whose routines stop when it leaves the map: before its indicator, and
    // with it this income, goes.
    co_await Engine::WaitUntil{[this] { return Clock() && Clock()->IsInitializeData(); }};
    // The facility may have been deactivated during the wait; it must then neither earn nor join
    // the tick.
    if (!isActive) {
        co_return;
    }
    if (AddOfflineIncome() > 0.0f && OnIncomeChanged) {
        OnIncomeChanged();
    }
    if (IsCollectIncome()) {
        if (onIncomeInInitialize) {
            onIncomeInInitialize();
        }
        if (OnIncomeTime) {
            OnIncomeTime();
        }
    }
    _runtimeTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { RuntimeIncome(second); });
}

bool FasilityIncome::Occupied(int slot) const {
    // A slot is taken from the frog's arrival to the end of its visit, even should the frog's
    // object go in between: the visit still ends and pays.
    return !(frogVisitors[std::size_t(slot)].ObjectRef() == Engine::ObjectHandle());
}

// Uses the same strict comparison as GetIncomeAmount, so the indicator is raised only when at
// least one unit can be paid out.
bool FasilityIncome::IsCollectIncome() const {
    return pebblesTotal > 0.0f && pebblesTotal > float(_minCollectPebbles);
}

void FasilityIncome::RuntimeIncome(int second) {
    for (int i = 0; i < _maxVisitorsCapacity; ++i) {
        // usageTimers holds the runtime second at which a visit ends, not the time left: a frog
        // seated at second 100 for 30 seconds pays on the first tick at 130 or later.
        if (!Occupied(i) || float(second) < usageTimers[std::size_t(i)]) {
            continue;
        }
        pebblesTotal += _incomeAmount;
        ReturnFrog(i);
        if (OnIncomeChanged) {
            OnIncomeChanged();
        }
        if (IsCollectIncome() && OnIncomeTime) {
            OnIncomeTime();
        }
    }
    // Runs after the loop, so a slot freed in this tick can be called for at once. With a capacity
    // of 3, one frog seated and two on their way, nobody is called.
    if (currentVisitorsCount < _maxVisitorsCapacity && StaticFrogManager::GetRandomFrogFromWorld) {
        std::weak_ptr<FasilityIncome> self = weak_from_this();
        StaticFrogManager::GetRandomFrogFromWorld([self](Frog* frog) {
            if (auto facility = self.lock()) {
                facility->OnCallingFrog(frog);
            }
        });
    }
}

void FasilityIncome::OnCallingFrog(Frog* frog) {
    if (!frog) {
        return;  // none free: asked again on the next second
    }
    // Reserves room for the whole journey; ReturnFrog gives it back when the visit ends.
    ++currentVisitorsCount;
    if (_positionSource) {
        const Engine::Vec3 at = _positionSource();
        _objectWorldPosition = {at.x, at.y, 0.0f};
    }
    std::weak_ptr<FasilityIncome> self = weak_from_this();
    // The frog may be gone before the callback runs, so it is held by a reference that is checked
    // on arrival instead of by a plain pointer.
    Engine::ComponentRef<Frog> called(frog);
    frog->SetAnimalTargetDestination(_objectWorldPosition, _buildingID, [self, called] {
        Frog* arrived = called.Get();
        if (!arrived) {
            return;
        }
        if (auto facility = self.lock()) {
            facility->OnFrogReachDestiny(arrived);
        } else {
            // The facility left the map while the frog was on its way.
            arrived->SendAnimalToWorld();
        }
    });
}

void FasilityIncome::OnFrogReachDestiny(Frog* frog) {
    if (!frog) {
        return;
    }
    // Catches frogs that were still on their way when DeactiveIdleIncome ran.
    if (!isActive) {
        frog->SendAnimalToWorld();
        return;
    }
    for (int i = 0; i < _maxVisitorsCapacity; ++i) {
        if (Occupied(i)) {
            continue;
        }
        frogVisitors[std::size_t(i)] = Engine::ComponentRef<Frog>(frog);
        IRuntimeTimerController* clock = Clock();
        usageTimers[std::size_t(i)] = float(clock ? clock->CurrentRuntime_Second() : 0) + _timePerUsage;
        if (OnFrogVisit) {
            OnFrogVisit(i, true);
        }
        return;
    }
    // Every slot is taken (cannot happen while calls are counted): the frog goes on its way.
    --currentVisitorsCount;
    frog->SendAnimalToWorld();
}

void FasilityIncome::ReturnFrog(int frogVisitorIdx) {
    if (frogVisitorIdx < 0 || frogVisitorIdx >= _maxVisitorsCapacity) {
        return;
    }
    const std::size_t i = std::size_t(frogVisitorIdx);
    currentVisitorsCount = std::max(currentVisitorsCount - 1, 0);
    if (Frog* frog = frogVisitors[i].Get()) {
        frog->Object().SetActive(true);
        frog->SendAnimalToWorld();
    }
    // The slot is cleared before OnFrogVisit is called, so an owner that reads the slot states
    // from the callback already sees it empty.
    frogVisitors[i].Reset();
    usageTimers[i] = 0.0f;
    if (OnFrogVisit) {
        OnFrogVisit(frogVisitorIdx, false);
    }
}

std::vector<PaymentCurrency> FasilityIncome::GetIncomeAmount() {
    // Whole units, as long as more than one unit is stored; the rest waits.
    std::int64_t units = 0;
    if (pebblesTotal > float(_minCollectPebbles)) {
        // With a unit of 10, a store of 25 pays ceil(2.5) - 1 = 2 units and keeps 5; a store of 20
        // pays 1 unit and keeps 10. At 10 or below nothing is taken, and the payout carries 0
        // Pebbles.
        units = std::int64_t(std::ceil(double(pebblesTotal) / double(_minCollectPebbles))) - 1;
        pebblesTotal -= float(double(units) * double(_minCollectPebbles));
    }
    collectTotal = int(units);
    const std::int64_t paid =
        std::min<std::int64_t>(units * _minCollectPebbles, std::numeric_limits<std::int32_t>::max());
    std::vector<PaymentCurrency> payout = {{PaymentCurrency::Currency_ID::Pebbles, std::int32_t(paid)}};
    PlayerWallet::PlayerIncome(payout);
    if (units > 0 && OnIncomeChanged) {
        OnIncomeChanged();
    }
    return payout;
}

// The states are worked out anew on each call and returned by reference to a member, so a later
// call changes what an earlier caller holds.
const std::vector<bool>& FasilityIncome::GetCurrentVisitorsSlotState() {
    for (std::size_t i = 0; i < frogVisitors.size(); ++i) {
        currentVisitorsSlotState[i] = Occupied(int(i));
    }
    return currentVisitorsSlotState;
}

void FasilityIncome::SetInfoPanel(PanelObjectInfo* panel) {
    if (!panel) {
        return;
    }
    if (_incomeAmount > 0.0f) {
        panel->SetValue(Tr(INCOME_INFO_STR), _incomeAmount);
    }
    panel->SetIdleIncomeUI(usageTimers, _timePerUsage, _maxVisitorsCapacity, _frogSprites);
}

void FasilityIncome::DeactiveIdleIncome() {
    // Leaving the tick first means no further visit is paid; visits still running end here without
    // income.
    _runtimeTick.Leave();
    for (const Engine::ComponentRef<Frog>& visitor : frogVisitors) {
        if (Frog* frog = visitor.Get()) {
            frog->Object().SetActive(true);
            frog->SendAnimalToWorld();
        }
    }
    isActive = false;
}

}  // namespace Mirewick::World
