/*
 * Keeps the town's frogs in two lists and serves them through the StaticFrogManager channels.
 * GenerateFrog takes an object from the pool and adds its frog to frogList, while worldFrogList is
 * filled by ReturnFrogToWorld alone. Making or completely removing a frog announces the
 * population; moving one in or out of worldFrogList does not.
 */
#include "frogs/FrogManager.h"

#include <algorithm>

#include "core/ConstVar.h"
#include "core/IObjectPoolingManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/StaticMilestoneManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "frogs/Frog.h"

void FrogManager::OnCreate() {
    frogList.clear();
    worldFrogList.clear();
    StaticFrogManager::SpawnFrog = [this](Engine::Vec3 position, bool isNewSpawn) {
        GenerateFrog(position, isNewSpawn);
    };
    StaticFrogManager::GetRandomFrogFromWorld = [this](std::function<void(Frog*)> callback) {
        GetRandomFrogFromWorld(callback);
    };
    StaticFrogManager::RemoveFrogFromWorld = [this](Frog* frog) { RemoveFrogFromWorld(frog); };
    StaticFrogManager::ReturnFrogToWorld = [this](Frog* frog) { ReturnFrogToWorld(frog); };
    StaticFrogManager::RemoveFrogCompeletely = [this](Frog* frog) { RemoveFrogCompletely(frog); };
    StaticFrogManager::GetFrogPopulation = [this] { return GetTotalFrog(); };
}

void FrogManager::OnDestroy() {
    // Each channel holds a lambda over `this`, so one left set would let a later call reach a
    // destroyed manager.
    StaticFrogManager::SpawnFrog = nullptr;
    StaticFrogManager::GetRandomFrogFromWorld = nullptr;
    StaticFrogManager::RemoveFrogFromWorld = nullptr;
    StaticFrogManager::ReturnFrogToWorld = nullptr;
    StaticFrogManager::RemoveFrogCompeletely = nullptr;
    StaticFrogManager::GetFrogPopulation = nullptr;
    frogList.clear();
    worldFrogList.clear();
}

void FrogManager::GenerateFrog(Engine::Vec3 position, bool isNewSpawn) {
    Mirewick::IObjectPoolingManager* pool = Mirewick::StaticDependency::ObjectPoolingManager;
    Engine::SceneObject* object =
        pool ? pool->GetPooledObject(Mirewick::ConstVar::FROG_POOL_NAME, _frogParent, position) : nullptr;
    Frog* frog = object ? object->GetComponent<Frog>() : nullptr;
    if (!frog) {
        Engine::Log::Error("No frog could be made: the object pool has no frog template");
        // The pool gave an object without a Frog on it; it goes back so that it doesn't stay out
        // of the pool unlisted.
        if (object && pool) {
            pool->RestorePooledObject(Mirewick::ConstVar::FROG_POOL_NAME, object);
        }
        return;
    }
    // Listed before the announcement, so the number sent out includes the new frog.
    frogList.push_back(frog);
    frog->SendAnimalToWorld();
    AnnouncePopulation();
    if (isNewSpawn) {
        StaticEventManager::UpdateCommonEventData.Invoke(_eventFrogCount.RequirementName, 1);
    }
}

void FrogManager::GetRandomFrogFromWorld(const std::function<void(Frog*)>& callback) {
    if (!callback) {
        return;
    }
    if (worldFrogList.empty()) {
        callback(nullptr);
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, worldFrogList.size() - 1);
    // The pointer is passed by value, so the callback may take this frog off the list, as the
    // spawner's does, without upsetting the call.
    callback(worldFrogList[pick(_rng)]);
}

void FrogManager::ReturnFrogToWorld(Frog* frog) {
    // Listed once however often it is sent back: a frog listed twice would still look free
    // after a caller took it, and a second caller's target would be ignored.
    if (frog && std::find(worldFrogList.begin(), worldFrogList.end(), frog) == worldFrogList.end()) {
        worldFrogList.push_back(frog);
    }
}

void FrogManager::RemoveFrogFromWorld(Frog* frog) {
    auto it = std::find(worldFrogList.begin(), worldFrogList.end(), frog);
    // A frog that isn't free is ignored. One erase is enough because ReturnFrogToWorld never lists
    // a frog twice, and the population stays the same since frogList isn't touched.
    if (it != worldFrogList.end()) {
        worldFrogList.erase(it);
    }
}

void FrogManager::RemoveFrogCompletely(Frog* frog) {
    if (!frog) {
        return;
    }
    // Both lists let go of the frog before the pool gets its object back, so neither can hand out
    // a pooled frog. A frog missing from a list is no error here.
    std::erase(frogList, frog);
    std::erase(worldFrogList, frog);
    if (Mirewick::IObjectPoolingManager* pool = Mirewick::StaticDependency::ObjectPoolingManager) {
        pool->RestorePooledObject(Mirewick::ConstVar::FROG_POOL_NAME, &frog->Object());
    }
    AnnouncePopulation();
}

void FrogManager::AnnouncePopulation() {
    // The milestone channel gets only the requirement's ID, while the second channel carries the
    // current total.
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(_eventFrogCount.ID);
    Mirewick::StaticEventsManager::OnPopulationsFrogUpdate.Invoke(GetTotalFrog());
}
