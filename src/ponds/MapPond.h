#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/ChannelTypes.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "world/IMapObject.h"

namespace Mirewick {
class SO_BuildingID;
class SO_ID;
class SO_PondID;
}  // namespace Mirewick

namespace Mirewick::World {

class IMapInGridSystem;
struct PondSummonSchedule;

/// All tiles of one pond variant the player owns, however scattered, recorded on each of them as
/// their map object. A pond supports one frog per tile: after tiles are bought it summons the
/// missing frogs one at a time on the runtime tick (the map object builder works out the
/// schedule), and once none is pending it now and then calls a frog from the town to swim in it
/// for a minute.
///
/// A pond is a plain object owned by the map object builder. It lives until the scene ends, even
/// when its last tile is removed; it then only stops calling frogs, and starts again when tiles
/// of its variant are bought.
///
/// Frogs are reached through the frog manager's channels (`StaticFrogManager`) for picking one
/// and through `FrogCalls` for moving it; without those the pond simply calls no swimmers.
///
/// Only one frog swims at a time: a frog that arrives while another is still in the water, or
/// after the tile it was sent to was removed, goes straight back to the town.
class MapPond : public IMapObject {
public:
    static constexpr int RANDOM_POSIBILITY = 100;
    static constexpr int CALLING_FROG_RATE = 50;
    static constexpr int FROG_SWIMING_TIME = 60;
    static constexpr int CALLING_FROG_TIME = 120;
    static constexpr const char* POND_VALUE_INFO_STR = TrMark("Pond Value");
    static constexpr const char* CLICK_POND_MSG = "Click Pond: ";

    /// How a pond moves a frog it called; installed by the scene assembly from the frog agent.
    struct FrogCalls {
        /// Sends the frog to a world position as a visitor of the destination; the callback runs
        /// once the frog has jumped in.
        std::function<void(Frog*, Engine::Vec3, const SO_BuildingID*, Callback)> SendToPond;
        /// Lets the frog wander the town again.
        std::function<void(Frog*)> SendToWorld;
    };

    /// `pondID` must outlive the pond (it is content). Joins the runtime tick for swimming when
    /// there is at least one tile.
    MapPond(const SO_PondID* pondID, std::int32_t pondWorthValue, std::vector<Engine::Vec2Int> tilesPositions,
            Engine::DateTime lastModifiedDate, const SO_ID* sfxOnShowObjectInfo, Engine::Sprite frogSprite);
    ~MapPond() override;
    MapPond(const MapPond&) = delete;
    MapPond& operator=(const MapPond&) = delete;

    std::int32_t GetPondSize() const { return std::int32_t(_tilesPositions.size()); }
    /// Adds `count` produced frogs; a negative count changes nothing.
    void SetFrogSpawnedCount(std::int32_t count);
    void SetIcon(Engine::Sprite icon) { _icon = std::move(icon); }
    void SetDestinationSO(const SO_BuildingID* destination) { _destinationID = destination; }
    void SetFrogCalls(FrogCalls calls) { _frogCalls = std::move(calls); }
    /// Replaces the random source: `draw(n)` answers an integer in [0, n).
    void SetRandomSource(std::function<int(int)> draw) { _draw = std::move(draw); }

    /// The pond's tiles after a purchase or a removal. Summons are cancelled for removed tiles,
    /// the pending ones first; frogs beyond them are sent out of the town (`DispossessFrog`).
    void ModifiedTilePositions(std::vector<Engine::Vec2Int> tilePos, Engine::DateTime modifiedDate,
                               std::int32_t pondWorthValue);
    /// Schedules `frogSpawned` summons, the first `firstTimeDiff` runtime seconds from now and
    /// then one every `timerPerSpawn`; each one calls `OnSummonTime` with the world centre of the
    /// tile the frog comes from. Nothing for a count of 0 or less.
    void SetFrogToSummon(std::int32_t frogSpawned, std::int32_t firstTimeDiff, std::int32_t timerPerSpawn,
                         std::function<void(Engine::Vec2)> OnSummonTime);
    /// Takes over a schedule worked out at `now`: the produced count, the schedule's anchor and
    /// the summons still to come (none cancels any pending ones). The frogs it places at once
    /// are the caller's to spawn.
    void ApplySchedule(const PondSummonSchedule& plan, Engine::DateTime now,
                       std::function<void(Engine::Vec2)> OnSummonTime);

    // IMapObject
    MapObjectId GetObjectId() override { return MapObjectId::Pond; }
    std::vector<Engine::Vec2Int> GetGridsPosition() override { return _tilesPositions; }
    void OnPlayerClick() override;
    /// Picture, name, tile count and value, and while frogs are on their way, the coming frog
    /// with the time left to it.
    void SetPanelInfo(PanelObjectInfo* panel) override;
    bool IsFasilityBuilding() override { return false; }
    /// Sends a swimming frog back to the town and stops calling new ones.
    void DeactiveSceneObject() override;

    // Properties.
    const SO_PondID* PondVariantID() const { return _pondVariantID; }
    const std::vector<Engine::Vec2Int>& TilesPositions() const { return _tilesPositions; }
    std::int32_t PondWorthValue() const { return _pondWorthValue; }
    const SO_BuildingID* DestinationID() const { return _destinationID; }
    const Engine::Sprite& Icon() const { return _icon; }
    /// The date the summon schedule counts from: the last purchase of tiles, moved on by one
    /// interval for every frog summoned since, so that it and `FrogSpawnedCount` always describe
    /// the same remaining schedule (they are saved together).
    Engine::DateTime LastModifiedDate() const { return _lastModifiedDate; }
    void SetLastModifiedDate(Engine::DateTime date) { _lastModifiedDate = date; }
    /// Frogs this pond has produced.
    std::int32_t FrogSpawnedCount() const { return frogSpawnedCount; }
    /// Summons still pending.
    std::int32_t FrogToSummon() const { return frogToSummon; }
    std::int32_t TimePerFrogSummon() const { return timePerFrogSummon; }
    std::int32_t NextFrogSummonTime() const { return nextFrogSummonTime; }
    Frog* CurrentSwimmingFrog() const { return currentSwimmingFrog; }
    float NextCallingFrogTime() const { return nextCallingFrogTime; }
    float FrogSwimmingTimer() const { return frogSwimmingTimer; }
    bool IsSummoning() const { return _summonTick.Active(); }
    bool IsCallingSwimmers() const { return _swimmingTick.Active(); }

private:
    void JoinSwimmingTick();
    void OnSummonTick(int second);
    void OnSwimmingTick(int second);
    void OnFrogCalled(Frog* frog);
    void OnFrogArrived(Frog* frog, Engine::Vec2Int tile);
    void SendBack(Frog* frog) const;
    int Draw(int n);
    Engine::Vec2 TileWorldPosition(Engine::Vec2Int tile) const;
    std::int32_t CurrentRuntimeSecond() const;

    Engine::Sprite _icon;
    const SO_PondID* _pondVariantID = nullptr;
    std::int32_t _pondWorthValue = 0;
    const SO_BuildingID* _destinationID = nullptr;
    std::vector<Engine::Vec2Int> _tilesPositions;
    const SO_ID* _sfxOnShowObjectInfo = nullptr;
    Engine::Sprite _frogSprite;
    IMapInGridSystem* gridSystem = nullptr;
    Engine::DateTime _lastModifiedDate;
    std::int32_t frogSpawnedCount = 0;
    std::int32_t frogToSummon = 0;
    std::int32_t timePerFrogSummon = 0;
    std::int32_t nextFrogSummonTime = 0;
    Frog* currentSwimmingFrog = nullptr;
    float nextCallingFrogTime = 0.0f;
    float frogSwimmingTimer = 0.0f;
    /// The visitor timer row of the info panel: when the coming frog arrives (runtime second).
    std::vector<float> panelInfoVisitorsTimeLeft;
    std::vector<Engine::Sprite> panelInfoVisitorsSprite;
    std::function<void(Engine::Vec2)> OnSummonFrogTime;

    FrogCalls _frogCalls;
    std::function<int(int)> _draw;
    std::mt19937 _random;
    /// Frog callbacks hold this weakly, so a frog arriving after the pond is gone is ignored.
    std::shared_ptr<MapPond*> _alive;
    Engine::Subscription _summonTick;
    Engine::Subscription _swimmingTick;
};

}  // namespace Mirewick::World
