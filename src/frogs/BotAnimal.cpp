#include "frogs/BotAnimal.h"

#include "core/ConstVar.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "frogs/GraphMask.h"
#include "frogs/PathSeeker.h"
#include "world/SO_BuildingID.h"

void BotAnimal::SetAnimalTargetDestination(Engine::Vec3 destinationPos,
                                           const Mirewick::SO_BuildingID* destinationData,
                                           Callback callback) {
    if (isHavingNextTargetDestination) {
        return;  // one target at a time; callers only pick free animals
    }
    currentDestinationPosition = destinationPos;
    isReadyToNextDestination = false;
    isHavingNextTargetDestination = true;
    onReachDestinationCallback = std::move(callback);
    StartRoutine(WaitUntilLastDestinationCompleted(destinationPos, destinationData));
}

Engine::Routine BotAnimal::WaitUntilLastDestinationCompleted(Engine::Vec3 destinationPos,
                                                             const Mirewick::SO_BuildingID* destination) {
    co_await Engine::WaitUntil{[this] { return isReadyToNextDestination; }};
    Engine::Log::Debug("destination : " + (destination ? destination->BuildingName : std::string()));
    currentDestinationID = destination ? destination->ID : std::string();
    isReadyToNextDestination = false;
    RequestWalkingPath(destinationPos);
}

void BotAnimal::SendAnimalToWorld() {
    StopAllRoutines();
    onReachDestinationCallback = nullptr;
    // The routine that waited for a pending target has just been stopped; a flag left set would
    // make the animal ignore every later target and rest for ever.
    isHavingNextTargetDestination = false;
    isReadyToNextDestination = false;
    currentDestinationID = Mirewick::ConstVar::DESTINATION_WORLD_ID;
    RequestWalkingPath(GenerateNewRandomDestination());
}

void BotAnimal::RequestWalkingPath(Engine::Vec3 destination) {
    _walkDestination = destination;
    if (!_seeker) {
        return;
    }
    _seeker->StartPath(
        Object().WorldPosition(), destination, [this](const Path& p) { OnPathCalculationComplete(p); },
        GraphMask::Of(GraphsType::Grid_Map));
}
