/*
 * Runs a construction site from its start to its removal. `Initialize` converts the finish date to
 * a second of the runtime clock, lays the cell markers and subscribes to the one-second tick,
 * which feeds the progress bar until the finish second has passed. `Finish` then closes the panel,
 * announces the result and destroys the object. A skip only moves the finish date and leaves the
 * finishing to a later tick. `_counting` stops ticks and skips after the end, `isPanelActive`
 * tells whether the shared panel belongs to this site, and `_alive` silences panel callbacks that
 * outlast it.
 */
#include "world/MapBuilderConstructor.h"

#include <algorithm>

#include "core/StaticConstructionUI.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/ComponentRef.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "shop/ISkipTimePurchaseController.h"
#include "time/IRuntimeTimerController.h"
#include "world/ConstructorProgressionBar.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"
#include "world/SO_BuildingID.h"

namespace Mirewick::World {

namespace {

// The building art's proportions: one cell is 128 px, and the picture rises 96 px above the
// footprint for roofs and chimneys.
constexpr int CELL_PIXELS = 128;
constexpr int ROOF_PIXELS = 96;

// Measures the bounding box of the cells. Both ends are inclusive, hence the + 1: x from 3 to 4
// and y from 5 to 7 give 2 by 3. An empty list counts as one cell, so the icon size derived from
// it is never zero.
Engine::Vec2Int FootprintSize(const std::vector<Engine::Vec2Int>& cells) {
    if (cells.empty()) {
        return {1, 1};
    }
    Engine::Vec2Int lo = cells.front();
    Engine::Vec2Int hi = cells.front();
    for (const Engine::Vec2Int& c : cells) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {hi.x - lo.x + 1, hi.y - lo.y + 1};
}

std::string CellText(Engine::Vec2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

}  // namespace

MapBuilderConstructor::MapBuilderConstructor(Authored authored)
    : constructionGridTemplate(std::move(authored.constructionGridTemplate)),
      _sfxOnShowObjectInfo(authored.sfxOnShowObjectInfo),
      _sfxOnSkipTimeButtonClicked(authored.sfxOnSkipTimeButtonClicked),
      _constructionProgressionBar(authored.constructionProgressionBar) {}

// Wraps a callback that the panel may keep longer than the site lives. The weak pointer does not
// prolong the flag's life: locking fails once the site is freed, and the flag reads false from
// `OnDestroy` on, so in both cases the action is skipped.
template <class F>
auto MapBuilderConstructor::WhileAlive(F action) {
    return [alive = std::weak_ptr<bool>(_alive), action = std::move(action)](auto&&... args) {
        const std::shared_ptr<bool> live = alive.lock();
        if (live && *live) {
            action(std::forward<decltype(args)>(args)...);
        }
    };
}

void MapBuilderConstructor::Initialize(const std::string& uniqueID, const SO_BuildingID* buildingID,
                                       const std::string& buildingIcon, int /*buildingLevel*/,
                                       double fullConstructionTime, std::int64_t finishConstructionDate,
                                       Engine::Vec2Int singlePosition,
                                       const std::vector<Engine::Vec2Int>& gridsPos) {
    // Fetched first because `ToRuntimeSecond` below reads it.
    timerController = StaticInterface::RuntimeTimerController;
    this->uniqueID = uniqueID;
    this->buildingID = buildingID;
    this->finishConstructionDate = Engine::DateTime(finishConstructionDate);
    if (timerController == nullptr) {
        Engine::Log::Error("construction site " + uniqueID + " has no game clock and cannot count");
    }
    finishConstructionInRuntime = ToRuntimeSecond(this->finishConstructionDate);

    this->gridsPos = gridsPos;
    this->singlePosition = singlePosition;

    constroctionGrids.clear();
    _barAnchorCell = gridsPos.empty() ? singlePosition : gridsPos.front();
    for (const Engine::Vec2Int& cell : gridsPos) {
        if (constructionGridTemplate.IsValid()) {
            // A cell the grid lacks gets no marker, yet it stays in `gridsPos` and still counts
            // towards the footprint size.
            if (std::optional<Engine::Vec2> world = CellWorldPosition(cell)) {
                Engine::SceneObject& marker = GetScene().Instantiate(constructionGridTemplate, &Object());
                marker.SetWorldPosition({world->x, world->y, 0.0f});
                marker.SetLocalRotation(0.0f);
                constroctionGrids.push_back(&marker);
            }
        }
        // Both coordinates must be smaller to move the bar's anchor: from (3, 5), the cell (2, 5)
        // changes nothing but (2, 4) takes over.
        if (cell.x < _barAnchorCell.x && cell.y < _barAnchorCell.y) {
            _barAnchorCell = cell;
        }
    }

    const Engine::Vec2Int footprint = FootprintSize(gridsPos);
    // A footprint of 2 by 3 cells gives a picture of 256 by 480 pixels: 2 * 128 wide and 3 * 128 +
    // 96 high.
    this->buildingIcon =
        Engine::Sprite(buildingIcon, {footprint.x * CELL_PIXELS, footprint.y * CELL_PIXELS + ROOF_PIXELS});
    this->fullConstructionTime = fullConstructionTime;
    if (_constructionProgressionBar) {
        const std::optional<Engine::Vec2> anchor = CellWorldPosition(_barAnchorCell);
        const Engine::Vec3 own = Object().WorldPosition();
        // Without a cell under the anchor, the bar falls back to the site's own position.
        _constructionProgressionBar->InitializeBarValue(anchor ? *anchor : Engine::Vec2{own.x, own.y},
                                                        fullConstructionTime);
        // Show the time left at once rather than the authored digits until the first tick.
        if (timerController) {
            _constructionProgressionBar->OnValueUpdate(
                float(finishConstructionInRuntime - double(timerController->CurrentRuntime_Second())));
        }
    }

    // Counting starts last, when the fields a tick reads are filled in. The handler holds a bare
    // `this`, so the subscription has to be left before the site goes away.
    _counting = true;
    _runtimeTick = StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int s) { UpdateFinishTime(s); });
}

// Shifts a calendar date onto the runtime clock, so that ticks need only compare seconds. A date
// 90 seconds ahead at runtime second 200 becomes 290; a date already past gives a value below the
// current second, and the next tick finishes the site.
double MapBuilderConstructor::ToRuntimeSecond(Engine::DateTime date) const {
    if (timerController == nullptr) {
        return 0.0;
    }
    return date.SecondsSince(timerController->CurrentTime_DateTime()) +
           double(timerController->CurrentRuntime_Second());
}

void MapBuilderConstructor::UpdateFinishTime(int runtimeSecond) {
    if (!_counting) {
        return;  // finished already; one report per site
    }
    // The comparison is strict: with a finish at 290, the tick at 290 still shows 0 seconds left
    // and the tick at 291 finishes.
    if (finishConstructionInRuntime < double(runtimeSecond)) {
        Finish();
        return;
    }
    if (_constructionProgressionBar) {
        _constructionProgressionBar->OnValueUpdate(
            float(finishConstructionInRuntime - double(runtimeSecond)));
    }
}

void MapBuilderConstructor::Finish() {
    _counting = false;
    // The panel closes before the building takes the site's place.
    CloseInformationPanel();
    // Left before the event goes out, so no further tick reaches a finished site.
    _runtimeTick.Leave();
    // Raised while the site still exists, so listeners can take over its cells first; `OnDestroy`
    // then clears just those still pointing here.
    StaticEventsManager::OnConstructionFinished.Invoke(uniqueID, singlePosition,
                                                       finishConstructionDate.Ticks());
    Object().Destroy();
}

// Takes a new finish date without finishing here, even if that date is already past. The panel was
// given the old finish time when it opened, so it is closed; the bar picks up the new time on the
// next tick.
void MapBuilderConstructor::SkipTimeAction(Engine::DateTime resultTime) {
    if (!_counting) {
        return;
    }
    finishConstructionDate = resultTime;
    finishConstructionInRuntime = ToRuntimeSecond(finishConstructionDate);
    CloseInformationPanel();
}

void MapBuilderConstructor::CloseInformationPanel() {
    if (!isPanelActive) {
        return;  // the panel is closed, or shows another site
    }
    // Cleared before the panel is called, so a nested call to this method stops at the check
    // above.
    isPanelActive = false;
    if (StaticConstructionUI::SetActiveUI) {
        StaticConstructionUI::SetActiveUI(false, nullptr);
    }
}

void MapBuilderConstructor::OnPlayerClick() {
    // All three hooks are checked before anything changes, so a partly installed panel leaves
    // `isPanelActive` untouched.
    if (!StaticConstructionUI::SetActiveUI || !StaticConstructionUI::SetBuildingConstruction ||
        !StaticConstructionUI::SetSpeedUpConstructionButtonAction) {
        Engine::Log::Error("the construction panel is not installed");
        return;
    }
    isPanelActive = true;
    PlaySound(_sfxOnShowObjectInfo);
    // The panel receives the finish as a runtime second, not as the time left that the bar gets.
    // The icon is passed as a pointer to this site's own member, so it is valid only while the
    // site lives.
    StaticConstructionUI::SetBuildingConstruction(buildingID ? buildingID->BuildingName : std::string{},
                                                  &buildingIcon, float(fullConstructionTime),
                                                  float(finishConstructionInRuntime));
    // The callback lets the panel tell this site that it no longer owns the display; otherwise a
    // later `Finish` could close a panel that shows another site.
    StaticConstructionUI::SetActiveUI(true, WhileAlive([this] { isPanelActive = false; }));
    StaticConstructionUI::SetSpeedUpConstructionButtonAction(WhileAlive([this] {
        PlaySound(_sfxOnSkipTimeButtonClicked);
        OpenSkipTimePrompt();
    }));
}

void MapBuilderConstructor::OpenSkipTimePrompt() {
    ISkipTimePurchaseController* prompt = StaticInterface::SkipTimePurchaseController;
    if (prompt == nullptr) {
        Engine::Log::Error("no skip-time prompt to speed up construction");
        return;
    }
    // The new finish time may come much later (after a rewarded ad), when this site may have
    // finished and its object been freed, or another construction may stand here: it is handed
    // only to this very site, still building the same thing.
    prompt->ShowPrompt(finishConstructionDate, [site = Engine::ComponentRef<MapBuilderConstructor>(this),
                                                building = uniqueID](Engine::DateTime t) {
        MapBuilderConstructor* live = site.Get();
        if (live == nullptr || live->uniqueID != building) {
            Engine::Log::Debug("a shortened wait arrived for construction site " + building +
                               ", which is gone");
            return;
        }
        live->SkipTimeAction(t);
    });
}

// Removes the site without reporting completion, so `OnConstructionFinished` is not raised; the
// cells are released in `OnDestroy`.
void MapBuilderConstructor::DeactiveSceneObject() {
    _counting = false;
    _runtimeTick.Leave();
    Object().Destroy();
}

void MapBuilderConstructor::OnDestroy() {
    // Repeats the shutdown of `Finish` and `DeactiveSceneObject`, because the object can also be
    // destroyed without passing through either.
    _counting = false;
    _runtimeTick.Leave();
    *_alive = false;
    // Cells the finished building did not take over must not keep pointing at a site that is
    // gone: a tap there would reach freed memory.
    if (IMapInGridSystem* grid = StaticInterface::MapInGridSystem) {
        for (const Engine::Vec2Int& cell : gridsPos) {
            IBaseGround* ground = grid->GetGridBaseByMatrix(cell);
            // The comparison leaves alone a cell that already points at another map object, such
            // as the finished building.
            if (ground && ground->GetMapObject() == this) {
                ground->SetMapObject(nullptr);
            }
        }
    }
}

// A missing grid and a missing cell both log an error and give no position, so callers must handle
// the empty result.
std::optional<Engine::Vec2> MapBuilderConstructor::CellWorldPosition(Engine::Vec2Int cell) {
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    IBaseGround* ground = grid ? grid->GetGridBaseByMatrix(cell) : nullptr;
    if (ground == nullptr) {
        Engine::Log::Error("construction site on a cell the town does not have: " + CellText(cell));
        return std::nullopt;
    }
    return ground->GetWorldPosition();
}

void MapBuilderConstructor::PlaySound(const SO_ID* sfx) {
    // A sound that was not assigned is simply not played.
    if (sfx) {
        StaticEventsManager::PlaySoundEffect.Invoke(sfx);
    }
}

}  // namespace Mirewick::World
