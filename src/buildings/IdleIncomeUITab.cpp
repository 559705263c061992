/*
 * Lists a facility's visitor slots, one pooled row per slot, each counting down to the end of its
 * visit. SetIdleIncomeUIData builds the rows and keeps a pointer to the caller's end times;
 * UpdateTimers reads them afresh on each tick and matches them to rows by index. Rows are updated
 * only while the tab is open and has data, two flags set separately.
 */
#include "buildings/IdleIncomeUITab.h"

#include <algorithm>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick::World {

IdleIncomeUITab::IdleIncomeUITab(Engine::SceneObject* tab, ListingPoolUI* poolUI)
    : _tab(tab), _poolUI(poolUI), timerController(StaticInterface::RuntimeTimerController) {
    if (_poolUI) {
        _poolUI->InitializePool();
    }
    _runtimeTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { UpdateTimers(second); });
}

void IdleIncomeUITab::SetActiveTab(bool state) {
    if (_tab) {
        _tab->SetActive(state);
    }
    isActive = state;
}

void IdleIncomeUITab::ClearElement() {
    // Stops the ticks from reading the end times, whose pointer is kept; call this before the
    // caller's vector goes away.
    isRuntimeActive = false;
    if (_poolUI) {
        _poolUI->SetActiveList(false);
    }
}

void IdleIncomeUITab::SetIdleIncomeUIData(const std::vector<float>& timers, float timePerUsage, int capacity,
                                          const std::vector<Engine::Sprite>& icons) {
    isRuntimeActive = true;
    tempList.clear();
    // Only the address is kept: the vector must outlive its use here, and later changes to it show
    // up in the rows.
    usageTimers = &timers;
    if (!_poolUI) {
        return;
    }
    _poolUI->ClearElement();
    for (int i = 0; i < capacity; ++i) {
        ListingObjUI* entry = _poolUI->GetFromPool();
        if (!entry) {
            break;
        }
        auto* timer = entry->Object().GetComponent<ListingObjUITimer>();
        if (timer) {
            timer->SetFullTimeProgress(timePerUsage);
        }
        // Slots beyond the icons get an empty sprite: with capacity 4 and two icons, rows 2 and 3
        // have none.
        entry->SetIcon(std::size_t(i) < icons.size() ? icons[std::size_t(i)] : Engine::Sprite(), false);
        entry->SetActive(true);
        // Stored even when the row has no timer, so that a row's index stays its slot's index.
        tempList.push_back({entry, timer});
    }
    _poolUI->SetActiveList(true);
    // The clock may not have been there yet when the tab was constructed.
    if (!timerController) {
        timerController = StaticInterface::RuntimeTimerController;
    }
    if (timerController) {
        // Takes effect only if the tab is already open; otherwise the countdowns start with the
        // first tick after opening.
        UpdateTimers(timerController->CurrentRuntime_Second());
    }
}

void IdleIncomeUITab::UpdateTimers(int second) {
    if (!isActive || !isRuntimeActive || !usageTimers) {
        return;
    }
    // Rows and end times can differ in number, for instance when the pool ran short; the surplus
    // of either is left alone.
    const std::size_t slots = std::min(tempList.size(), usageTimers->size());
    for (std::size_t i = 0; i < slots; ++i) {
        ListingObjUITimer* timer = tempList[i].timer;
        if (!timer) {
            continue;
        }
        const float visitEnd = (*usageTimers)[i];
        // The end second itself counts as over: for a visit ending at 120, second 119 still counts
        // down and 120 shows the text.
        if (float(second) >= visitEnd) {
            timer->SetTimerOnProgress(ON_PROGRESS_STR);
            continue;
        }
        // A slot is used by one frog after another: a new visit restarts the countdown, or the
        // row would keep counting to the end of the visit before it.
        if (!timer->IsInitialize() || timer->FinishTime() != visitEnd) {
            timer->InitializeTimer(visitEnd);
        }
        timer->SetTimer(float(second), false);
    }
}

// One entry per row in slot order, null where a row has no timer.
std::vector<ListingObjUITimer*> IdleIncomeUITab::Timers() const {
    std::vector<ListingObjUITimer*> timers;
    for (const TimerRow& row : tempList) {
        timers.push_back(row.timer);
    }
    return timers;
}

}  // namespace Mirewick::World
