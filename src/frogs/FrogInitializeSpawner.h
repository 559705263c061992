#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

class Frog;

/// Decides when and where frogs are made or removed.
///
/// While the town loads, every frog asked for (the starting frog, the frogs each pond has
/// already summoned, the frogs resident houses hold) is only counted; at game-ready they are all
/// made at random open, free cells of the block (10..29, 10..29), never on land not bought yet
/// nor under a building. From then on a request makes its frogs at
/// once, at the position that asked, counted as new. Removals take random free frogs; when none
/// is free the removal waits and is retried on the one-second tick, at most every
/// `CHECKING_FROG_TO_DISPOSSESS_TIME` seconds, until it succeeds.
class FrogInitializeSpawner : public Engine::Component {
public:
    static constexpr int CHECKING_FROG_TO_DISPOSSESS_TIME = 10;
    /// The block of cells the town's first frogs start on: [10, 30) on both axes.
    static constexpr int START_BLOCK_MIN = 10;
    static constexpr int START_BLOCK_END = 30;

    enum class Spawn_Mode : std::int32_t { SpawnInTown = 0, SpawnToTown = 1 };

    FrogInitializeSpawner() = default;

    /// Joins the spawn and removal channels and game-ready. Called once by start-up, after the
    /// grid and before the town is loaded.
    void Initialize();
    /// Asks for `count` frogs at `worldPos`.
    void SpawningFrog(Engine::Vec2 worldPos, int count);
    /// Removes `count` free frogs (none for 0 or less).
    void DispossesFrog(int count);

    int FrogSpawnInTown() const { return frogSpawnInTown; }
    int SavedFrogToDispossess() const { return savedFrogToDispossess; }
    bool IsInitialize() const { return isInitialize; }
    bool IsCheckingDispossess() const { return _secondTick.Active(); }
    void SetRandomSeed(std::uint32_t seed) { _rng.seed(seed); }

protected:
    void OnDestroy() override;

private:
    void InitializeFrogInTown();
    void AddFrogToInstantSpawn(int count, Spawn_Mode mode);
    void ThrowAwayFrog(Frog* frog);
    void CheckingFrogToDispossess(int second);

    Engine::Vec2 _frogInstantiateWorldPos{};
    int frogSpawnInTown = 1;
    int savedFrogToDispossess = 0;
    int nextCheckingDispossessFrogTimer = 0;
    Engine::Vec2 currentFrogSpawn{};
    bool isInitialize = false;

    std::vector<Engine::Subscription> _subscriptions;
    Engine::Subscription _secondTick;
    bool _installedResidentHouseEffect = false;
    std::mt19937 _rng{std::random_device{}()};
};
