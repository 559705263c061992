#pragma once

#include <vector>

#include "buildings/PanelObjectInfoTab.h"
#include "engine/Channel.h"
#include "engine/Sprite.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class IRuntimeTimerController;
class ListingObjUI;
class ListingObjUITimer;
class ListingPoolUI;
}  // namespace Mirewick

namespace Mirewick::World {

/// The information tab of the object info panel, with the visitor timers of a facility: one row
/// per visitor slot, counting down to the end of the visit in that slot, or "..." while the slot
/// waits for a frog.
///
/// The timers read the facility's own array of visit ends (runtime seconds, 0 for an empty
/// slot), so a frog that arrives while the panel is open shows on the next tick without the
/// panel being filled again. The tab follows the runtime tick only while it is shown and filled.
class IdleIncomeUITab : public PanelObjectInfoTab {
public:
    static constexpr const char* ON_PROGRESS_STR = "...";

    /// `poolUI` makes the timer rows: each entry carries a `ListingObjUI` (the frog icon) and a
    /// `ListingObjUITimer` on the same object.
    IdleIncomeUITab(Engine::SceneObject* tab, ListingPoolUI* poolUI);

    void SetActiveTab(bool state) override;
    /// Stops the timers and hides their list.
    void ClearElement();
    /// One timer row for each of the first `capacity` slots, with `icons[i]` as the frog of
    /// slot i. `usageTimers` must outlive the filling (it is the facility's live array).
    void SetIdleIncomeUIData(const std::vector<float>& usageTimers, float timePerUsage, int capacity,
                             const std::vector<Engine::Sprite>& icons);
    /// The runtime tick.
    void UpdateTimers(int second);

    bool IsActive() const { return isActive; }
    bool IsRuntimeActive() const { return isRuntimeActive; }
    /// The timer rows in use, slot by slot.
    std::vector<ListingObjUITimer*> Timers() const;

private:
    struct TimerRow {
        ListingObjUI* entry = nullptr;
        ListingObjUITimer* timer = nullptr;
    };

    Engine::SceneObject* _tab = nullptr;
    ListingPoolUI* _poolUI = nullptr;
    std::vector<TimerRow> tempList;
    IRuntimeTimerController* timerController = nullptr;
    const std::vector<float>* usageTimers = nullptr;
    bool isActive = false;
    bool isRuntimeActive = false;
    Engine::Subscription _runtimeTick;
};

}  // namespace Mirewick::World
