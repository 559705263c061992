#pragma once

#include <functional>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "frogs/FrogCountEvent.h"

namespace Engine {
class SceneObject;
}

class Frog;

/// The town's frogs: makes them from the object pool, keeps every frog (`frogList`) and the ones
/// free in the world (`worldFrogList`), hands out random free frogs and returns frogs to the
/// pool. Reached through `StaticFrogManager`, whose channels it installs on creation and removes
/// when destroyed.
///
/// Frogs are not saved; the population is rebuilt at every start (see `FrogInitializeSpawner`).
class FrogManager : public Engine::Component {
public:
    FrogManager(Engine::SceneObject* frogParent, FrogCountEvent eventFrogCount)
        : _frogParent(frogParent), _eventFrogCount(std::move(eventFrogCount)) {}

    /// Makes one frog at `position` and sends it into the world; a new spawn also counts in the
    /// lifetime counter of frogs that came to the town.
    void GenerateFrog(Engine::Vec3 position, bool isNewSpawn);
    /// Calls back with a random free frog, or with none when no frog is free. The frog stays
    /// free until whoever takes it removes it.
    void GetRandomFrogFromWorld(const std::function<void(Frog*)>& callback);
    void ReturnFrogToWorld(Frog* frog);
    void RemoveFrogFromWorld(Frog* frog);
    /// The frog leaves the town: out of both lists, back to the pool.
    void RemoveFrogCompletely(Frog* frog);
    int GetTotalFrog() const { return int(frogList.size()); }

    const std::vector<Frog*>& AllFrogs() const { return frogList; }
    const std::vector<Frog*>& WorldFrogs() const { return worldFrogList; }
    void SetRandomSeed(std::uint32_t seed) { _rng.seed(seed); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void AnnouncePopulation();

    Engine::SceneObject* _frogParent;
    FrogCountEvent _eventFrogCount;
    std::vector<Frog*> frogList;
    std::vector<Frog*> worldFrogList;
    std::mt19937 _rng{std::random_device{}()};
};
