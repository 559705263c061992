/*
 * Turns requests to add or remove frogs into calls on the StaticFrogManager channels. Initialize
 * ties the pond, resident-house, removal and game-ready hooks to the methods here. Spawn requests
 * meet in AddFrogToInstantSpawn, where isInitialize, set at the end of InitializeFrogInTown,
 * decides between counting and spawning. Removals run through DispossesFrog to ThrowAwayFrog, and
 * those that find no free frog come back by way of CheckingFrogToDispossess.
 */
#include "frogs/FrogInitializeSpawner.h"

#include <vector>

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"

using Mirewick::StaticEventsManager;

void FrogInitializeSpawner::Initialize() {
    _subscriptions.clear();
    _subscriptions.push_back(
        StaticEventsManager::OnPondSpawnFrog.Subscribe([this](Engine::Vec2 pos) { SpawningFrog(pos, 1); }));
    Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect =
        [this](Engine::Vec2 pos, int count) { SpawningFrog(pos, count); };
    // Marks this spawner as the one that set the hook, so destroying a spawner that was never
    // initialized leaves another's hook in place.
    _installedResidentHouseEffect = true;
    _subscriptions.push_back(
        StaticEventsManager::DispossessFrog.Subscribe([this](int count) { DispossesFrog(count); }));
    _subscriptions.push_back(StaticEventsManager::OnGameReady.Subscribe([this] { InitializeFrogInTown(); }));
}

void FrogInitializeSpawner::OnDestroy() {
    _subscriptions.clear();
    _secondTick.Leave();
    if (_installedResidentHouseEffect) {
        // The hook would call a spawner that no longer exists.
        Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect = nullptr;
    }
}

void FrogInitializeSpawner::SpawningFrog(Engine::Vec2 worldPos, int count) {
    // Only the immediate branch reads this position. A request made before game-ready just adds to
    // the count, since those frogs get random cells.
    currentFrogSpawn = worldPos;
    AddFrogToInstantSpawn(count, isInitialize ? Spawn_Mode::SpawnToTown : Spawn_Mode::SpawnInTown);
}

void FrogInitializeSpawner::AddFrogToInstantSpawn(int count, Spawn_Mode mode) {
    if (mode == Spawn_Mode::SpawnInTown) {
        frogSpawnInTown += count;
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (StaticFrogManager::SpawnFrog) {
            StaticFrogManager::SpawnFrog({currentFrogSpawn.x, currentFrogSpawn.y, 0.0f}, true);
        }
    }
}

void FrogInitializeSpawner::InitializeFrogInTown() {
    if (isInitialize) {
        return;
    }
    Mirewick::World::IMapInGridSystem* grid = Mirewick::StaticInterface::MapInGridSystem;
    // The block reaches past the land a new town owns into regions not bought yet, and holds the
    // town's buildings: a frog started there would hop out across the wild land or a roof. So
    // the frogs start on the block's open, free cells, and on any cell of the block only when
    // it has none.
    std::vector<Mirewick::World::IBaseGround*> open;
    for (int x = START_BLOCK_MIN; grid && x < START_BLOCK_END; ++x) {
        for (int y = START_BLOCK_MIN; y < START_BLOCK_END; ++y) {
            if (Mirewick::World::IBaseGround* ground = grid->GetGridBaseByMatrix({x, y});
                ground && ground->IsAvailable()) {
                open.push_back(ground);
            }
        }
    }
    // Both ends of this distribution are inclusive, so the exclusive end 30 becomes 29.
    std::uniform_int_distribution<int> cell(START_BLOCK_MIN, START_BLOCK_END - 1);
    for (int i = 0; i < frogSpawnInTown; ++i) {
        if (!StaticFrogManager::SpawnFrog) {
            continue;
        }
        Mirewick::World::IBaseGround* ground = nullptr;
        if (!open.empty()) {
            ground = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(_rng)];
        } else {
            const int x = cell(_rng);
            const int y = cell(_rng);
            ground = grid ? grid->GetGridBaseByMatrix({x, y}) : nullptr;
            if (!ground) {
                // A town smaller than the block: the frog starts at the world's centre instead.
                Engine::Log::Warning("No town cell for a starting frog at (" + std::to_string(x) + ", " +
                                     std::to_string(y) + ")");
            }
        }
        const Engine::Vec2 pos = ground ? ground->GetWorldPosition() : Engine::Vec2{};
        // False keeps these frogs out of the lifetime counter; they are rebuilt at each start and
        // would otherwise be counted again.
        StaticFrogManager::SpawnFrog({pos.x, pos.y, 0.0f}, false);
    }
    isInitialize = true;
}

void FrogInitializeSpawner::DispossesFrog(int count) {
    // Frogs are drawn one at a time, and each is removed inside its callback before the next draw,
    // so one frog can't answer for two removals.
    for (int i = 0; i < count; ++i) {
        if (StaticFrogManager::GetRandomFrogFromWorld) {
            StaticFrogManager::GetRandomFrogFromWorld([this](Frog* frog) { ThrowAwayFrog(frog); });
        }
    }
}

void FrogInitializeSpawner::ThrowAwayFrog(Frog* frog) {
    if (frog) {
        if (StaticFrogManager::RemoveFrogCompeletely) {
            StaticFrogManager::RemoveFrogCompeletely(frog);
        }
        return;
    }
    // A null frog means none was free. The removal joins the waiting count, and one tick
    // subscription serves however many wait.
    ++savedFrogToDispossess;
    if (!_secondTick.Active()) {
        _secondTick = StaticEventsManager::OnOneSecondRuntime.Subscribe(
            [this](int second) { CheckingFrogToDispossess(second); });
    }
}

void FrogInitializeSpawner::CheckingFrogToDispossess(int second) {
    if (savedFrogToDispossess <= 0) {
        _secondTick.Leave();
        return;
    }
    // With the limit still at 0, a tick of 42 retries at once and moves the limit to 52; ticks 43
    // to 51 then pass without a try.
    if (second >= nextCheckingDispossessFrogTimer) {
        const int n = savedFrogToDispossess;
        // Zeroed before the retry because ThrowAwayFrog adds each failure back: with 3 waiting and
        // 1 free frog the count goes 3, 0, 2. Clearing it afterwards would lose those 2.
        savedFrogToDispossess = 0;
        nextCheckingDispossessFrogTimer = second + CHECKING_FROG_TO_DISPOSSESS_TIME;
        DispossesFrog(n);
    }
}
