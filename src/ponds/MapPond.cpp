/*
 * Keeps one pond's frogs in step with its tiles, driven by two subscriptions to the one-second
 * runtime tick. The summon tick counts pending frogs down and reports where each one appears; the
 * swimming tick does nothing until none is pending, then now and then asks for a town frog and
 * later sends it home. A called frog passes through OnSwimmingTick, OnFrogCalled and OnFrogArrived
 * by callbacks, so each step checks again what may have changed since the one before.
 */
#include "ponds/MapPond.h"

#include <algorithm>

#include "buildings/PanelObjectInfo.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "ponds/PondSummonSchedule.h"
#include "ponds/SO_PondID.h"
#include "time/IRuntimeTimerController.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"

namespace Mirewick::World {

// Members are initialised in the order of their declaration, so _frogSprite already holds the
// moved sprite when panelInfoVisitorsSprite copies it; the header must keep that order.
MapPond::MapPond(const SO_PondID* pondID, std::int32_t pondWorthValue,
                 std::vector<Engine::Vec2Int> tilesPositions, Engine::DateTime lastModifiedDate,
                 const SO_ID* sfxOnShowObjectInfo, Engine::Sprite frogSprite)
    : _pondVariantID(pondID),
      _pondWorthValue(pondWorthValue),
      _tilesPositions(std::move(tilesPositions)),
      _sfxOnShowObjectInfo(sfxOnShowObjectInfo),
      _frogSprite(std::move(frogSprite)),
      gridSystem(StaticInterface::MapInGridSystem),
      _lastModifiedDate(lastModifiedDate),
      panelInfoVisitorsTimeLeft(1, 0.0f),
      panelInfoVisitorsSprite(1, _frogSprite),
      _random(std::random_device{}()),
      _alive(std::make_shared<MapPond*>(this)) {
    if (!_tilesPositions.empty()) {
        JoinSwimmingTick();
    }
}

MapPond::~MapPond() = default;

void MapPond::SetFrogSpawnedCount(std::int32_t count) {
    if (count >= 0) {
        frogSpawnedCount += count;
    }
}

void MapPond::JoinSwimmingTick() {
    // The guard lets ModifiedTilePositions call this repeatedly without subscribing twice.
    if (!_swimmingTick.Active()) {
        _swimmingTick =
            StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { OnSwimmingTick(second); });
    }
}

std::int32_t MapPond::CurrentRuntimeSecond() const {
    const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
    return clock ? clock->CurrentRuntime_Second() : 0;
}

Engine::Vec2 MapPond::TileWorldPosition(Engine::Vec2Int tile) const {
    // The grid stored at construction wins; the shared one serves a pond built before any grid was
    // set. With neither, or no such cell, the cell's own coordinates stand in.
    IMapInGridSystem* grid = gridSystem ? gridSystem : StaticInterface::MapInGridSystem;
    if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(tile) : nullptr) {
        return cell->GetWorldPosition();
    }
    return {float(tile.x), float(tile.y)};
}

int MapPond::Draw(int n) {
    if (n <= 0) {
        return 0;
    }
    if (_draw) {
        // An injected source may answer out of range; clamping keeps the result a valid index, so
        // for n = 3 an answer of 7 becomes 2.
        return std::clamp(_draw(n), 0, n - 1);
    }
    return std::uniform_int_distribution<int>(0, n - 1)(_random);
}

// ---------------------------------------------------------------------------------------------
// Tiles and summons

void MapPond::ModifiedTilePositions(std::vector<Engine::Vec2Int> tilePos, Engine::DateTime modifiedDate,
                                    std::int32_t pondWorthValue) {
    const std::int32_t oldCount = GetPondSize();
    const std::int32_t newCount = std::int32_t(tilePos.size());
    _lastModifiedDate = modifiedDate;
    _tilesPositions = std::move(tilePos);

    const std::int32_t removed = oldCount - newCount;
    if (removed > 0) {
        // The frogs of removed tiles: first the ones still to come, then ones already in town.
        const std::int32_t pendingBefore = frogToSummon;
        // With 5 tiles, 3 frogs produced and 2 pending, removing 3 tiles drives the pending count
        // to -1; the excess is 3 - 2 = 1, so one frog leaves the town and the produced count drops
        // to 2. Removing 1 tile leaves 1 pending and the tick running.
        frogToSummon -= removed;
        if (frogToSummon <= 0) {
            const std::int32_t excess = removed - pendingBefore;
            frogToSummon = 0;
            _summonTick.Leave();
            if (excess > 0) {
                frogSpawnedCount -= excess;
                StaticEventsManager::DispossessFrog.Invoke(excess);
            }
        }
    }
    if (newCount < frogSpawnedCount) {
        frogSpawnedCount = newCount;
    }
    if (newCount <= 0) {
        DeactiveSceneObject();
    } else {
        JoinSwimmingTick();
    }
    _pondWorthValue = pondWorthValue;
}

void MapPond::SetFrogToSummon(std::int32_t frogSpawned, std::int32_t firstTimeDiff,
                              std::int32_t timerPerSpawn, std::function<void(Engine::Vec2)> OnSummonTime) {
    if (frogSpawned <= 0) {
        return;
    }
    frogToSummon = frogSpawned;
    timePerFrogSummon = timerPerSpawn;
    OnSummonFrogTime = std::move(OnSummonTime);
    // Due times are absolute runtime seconds: a first wait of 30 at second 100 gives 130.
    nextFrogSummonTime = firstTimeDiff + CurrentRuntimeSecond();
    panelInfoVisitorsTimeLeft[0] = float(nextFrogSummonTime);
    _summonTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { OnSummonTick(second); });
}

void MapPond::ApplySchedule(const PondSummonSchedule& plan, Engine::DateTime now,
                            std::function<void(Engine::Vec2)> OnSummonTime) {
    frogSpawnedCount = plan.frogSpawnedCount;
    _lastModifiedDate = now.AddSeconds(plan.anchorFromNow);
    // Handled here because SetFrogToSummon returns early on 0 and would leave earlier summons
    // pending.
    if (plan.toSchedule <= 0) {
        frogToSummon = 0;
        _summonTick.Leave();
        return;
    }
    SetFrogToSummon(plan.toSchedule, plan.firstTimeDiff, plan.timePerSpawn, std::move(OnSummonTime));
}

void MapPond::OnSummonTick(int second) {
    // Passes on the first tick at or after the due second and summons one frog; the next wait
    // counts from that tick, so a late tick also delays the frogs after it.
    if (second < nextFrogSummonTime) {
        return;
    }
    ++frogSpawnedCount;
    --frogToSummon;
    // The schedule's anchor follows the frogs produced, so a save made now rebuilds the rest.
    _lastModifiedDate = _lastModifiedDate.AddSeconds(double(timePerFrogSummon));
    // Capped by the tile count: with 3 tiles, a fourth produced frog comes from the third tile.
    // Below 1 there is no tile to index, so the remaining summons are cancelled.
    const std::int32_t tile = std::min(frogSpawnedCount, GetPondSize());
    if (tile < 1) {
        frogToSummon = 0;
        _summonTick.Leave();
        return;
    }
    // The first frog comes from the first tile, the second from the second, and so on.
    if (OnSummonFrogTime) {
        OnSummonFrogTime(TileWorldPosition(_tilesPositions[std::size_t(tile - 1)]));
    }
    if (frogToSummon > 0) {
        nextFrogSummonTime = second + timePerFrogSummon;
        panelInfoVisitorsTimeLeft[0] = float(nextFrogSummonTime);
        return;
    }
    _summonTick.Leave();
}

// ---------------------------------------------------------------------------------------------
// Swimming

void MapPond::OnSwimmingTick(int second) {
    if (frogToSummon > 0) {
        return;  // no swimming while frogs are still coming
    }
    // The comparison is strict: a roll at second 10 stores 130, so the next comes at 131. The time
    // is stored before the draw, so a failed roll waits just as long. Draws of 50 to 99 out of 0
    // to 99 call a frog, an even chance.
    if (nextCallingFrogTime < float(second)) {
        nextCallingFrogTime = float(second + CALLING_FROG_TIME);
        const bool calls = Draw(RANDOM_POSIBILITY) >= CALLING_FROG_RATE;
        // Only one swimmer at a time, and only when a frog can be moved at all.
        if (calls && !currentSwimmingFrog && StaticFrogManager::GetRandomFrogFromWorld &&
            _frogCalls.SendToPond) {
            std::weak_ptr<MapPond*> alive = _alive;
            StaticFrogManager::GetRandomFrogFromWorld([alive](Frog* frog) {
                if (auto pond = alive.lock()) {
                    (*pond)->OnFrogCalled(frog);
                }
            });
        }
    }
    if (currentSwimmingFrog && float(second) > frogSwimmingTimer) {
        Frog* swimmer = std::exchange(currentSwimmingFrog, nullptr);
        SendBack(swimmer);
    }
}

void MapPond::OnFrogCalled(Frog* frog) {
    // The answer may come after the last tile was removed; an empty pond must stop here, since
    // Draw(0) gives 0 and would index an empty list.
    if (!frog || _tilesPositions.empty() || !_frogCalls.SendToPond) {
        return;
    }
    const Engine::Vec2Int tile = _tilesPositions[std::size_t(Draw(GetPondSize()))];
    const Engine::Vec2 pos = TileWorldPosition(tile);
    std::weak_ptr<MapPond*> alive = _alive;
    _frogCalls.SendToPond(frog, Engine::Vec3{pos.x, pos.y, 0.0f}, _destinationID, [alive, frog, tile] {
        if (auto pond = alive.lock()) {
            (*pond)->OnFrogArrived(frog, tile);
        }
    });
}

void MapPond::OnFrogArrived(Frog* frog, Engine::Vec2Int tile) {
    if (!frog) {
        return;
    }
    // OnSwimmingTick looks only for a frog already in the water, so two may be on their way at
    // once; the later one is turned back here. The same frog arriving again merely restarts its
    // time.
    const bool stillOurs =
        std::find(_tilesPositions.begin(), _tilesPositions.end(), tile) != _tilesPositions.end();
    if (!stillOurs || (currentSwimmingFrog && currentSwimmingFrog != frog)) {
        SendBack(frog);
        return;
    }
    currentSwimmingFrog = frog;
    frogSwimmingTimer = float(CurrentRuntimeSecond() + FROG_SWIMING_TIME);
}

void MapPond::SendBack(Frog* frog) const {
    if (frog && _frogCalls.SendToWorld) {
        _frogCalls.SendToWorld(frog);
    }
}

// ---------------------------------------------------------------------------------------------
// IMapObject

void MapPond::OnPlayerClick() {
    Engine::Log::Debug(std::string(CLICK_POND_MSG) +
                       (_pondVariantID ? _pondVariantID->VariantName : std::string()));
    StaticEventsManager::OnPlayerInputClickObject.Invoke(this);
}

void MapPond::SetPanelInfo(PanelObjectInfo* panel) {
    if (!panel) {
        return;
    }
    panel->SetIcon(_icon);
    panel->SetTitle(_pondVariantID ? Tr(_pondVariantID->VariantName) : std::string());
    panel->SetLevel(std::to_string(GetPondSize()));
    panel->SetValue(Tr(POND_VALUE_INFO_STR), float(_pondWorthValue));
    if (frogToSummon > 0) {
        panel->SetIdleIncomeUI(panelInfoVisitorsTimeLeft, float(timePerFrogSummon), 1,
                               panelInfoVisitorsSprite);
    }
    if (_sfxOnShowObjectInfo) {
        StaticEventsManager::PlaySoundEffect.Invoke(_sfxOnShowObjectInfo);
    }
}

void MapPond::DeactiveSceneObject() {
    // Only swimming ends here; ModifiedTilePositions leaves the summon tick itself once removals
    // use up the pending frogs.
    if (Frog* swimmer = std::exchange(currentSwimmingFrog, nullptr)) {
        SendBack(swimmer);
    }
    _swimmingTick.Leave();
}

}  // namespace Mirewick::World
