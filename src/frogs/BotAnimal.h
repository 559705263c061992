#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "frogs/GraphsType.h"
#include "frogs/Path.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick {
class SO_BuildingID;
}

class PathSeeker;

/// An animal that lives on the town map: the destination protocol every kind shares.
///
/// A free animal wanders between random destinations. A caller (a facility, a pond) may give it
/// one target: the animal finishes what it is doing first (its current walk and the rest after
/// it, or its current swim), then heads for the target and jumps in, and the caller's callback
/// runs. While a target is pending a second one is ignored. `SendAnimalToWorld` makes it free
/// again from wherever it is.
///
/// The walking and resting themselves are the concrete kind's (see `Frog`).
class BotAnimal : public Engine::Component {
public:
    using Callback = std::function<void()>;

    /// The two kinds of trip, for content; the code tells them apart by destination ID.
    enum class AnimalDestination : std::int32_t { Random = 0, Pond = 1 };

    /// Gives the animal a target: `destinationPos` exactly, the trip named by `destinationData`'s
    /// ID, `callback` once it has jumped in. Ignored while another target is pending.
    virtual void SetAnimalTargetDestination(Engine::Vec3 destinationPos,
                                            const Mirewick::SO_BuildingID* destinationData,
                                            Callback callback);
    /// Makes the animal free and starts it wandering from where it is.
    virtual void SendAnimalToWorld();

    // State, for the callers and for tests.
    bool IsHavingNextTargetDestination() const { return isHavingNextTargetDestination; }
    bool IsReadyToNextDestination() const { return isReadyToNextDestination; }
    const std::string& CurrentDestinationID() const { return currentDestinationID; }
    Engine::Vec3 CurrentDestinationPosition() const { return currentDestinationPosition; }
    const Path& LastPath() const { return path; }
    int CurrentWayPoint() const { return currentWayPoint; }
    bool IsFreeMove() const { return _isFreeMove; }
    /// Where the latest walking path was asked to go.
    Engine::Vec3 LastWalkDestination() const { return _walkDestination; }
    void SetFreeMove(bool freeMove) { _isFreeMove = freeMove; }

protected:
    BotAnimal() = default;

    /// Waits until the current walk (and its rest) or swim is over, then walks to the target.
    virtual Engine::Routine WaitUntilLastDestinationCompleted(Engine::Vec3 destinationPos,
                                                              const Mirewick::SO_BuildingID* destination);
    virtual void OnPathCalculationComplete(const Path& p) = 0;
    virtual void OnPathCompleteCallback() = 0;
    virtual Engine::Vec3 GenerateNewRandomDestination() = 0;
    virtual void MoveAnimal() = 0;
    virtual Engine::Routine Move(Engine::Vec3 targetPos, Callback onMoveComplete) = 0;
    virtual void OnMoveCompleteCallback() = 0;
    virtual Engine::Routine PathFindingCooldown() = 0;

    /// Asks for a walking path from where the animal stands, delivered to
    /// `OnPathCalculationComplete`. Walking paths keep to the walking graph: a swimmer sent back
    /// to town must not be routed through the water it stands in.
    void RequestWalkingPath(Engine::Vec3 destination);

    PathSeeker* _seeker = nullptr;
    bool _isFreeMove = true;
    GraphsType _graphType = GraphsType::Grid_Map;
    Engine::SpriteRenderer* _bodySprite = nullptr;
    Path path;
    Engine::Vec3 newDestination{};
    float distanceToWaypoint = 0.0f;
    float nextWaypointDistance = 3.0f;
    int currentWayPoint = 0;
    bool isReadyToNextDestination = false;
    bool isHavingNextTargetDestination = false;
    std::string currentDestinationID;
    Engine::Vec3 currentDestinationPosition{};
    Callback onReachDestinationCallback;
    /// Where the latest walking path was asked to go.
    Engine::Vec3 _walkDestination{};
};
