#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "frogs/BotAnimal.h"
#include "frogs/PondBoundary.h"

namespace Engine {
class Animator;
class ParticleSystem;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
}

/// A frog: wanders the town in hops along paths of the walking graph, rests 3–8 s between
/// walks, jumps into facilities (and is hidden inside) and into ponds, where it swims from cell
/// to cell of the pond graph with rests in between, until it is sent back to the town.
///
/// The frog's transform is where it stands on the ground, which is also where it sorts among
/// the town's objects; a hop's arc lifts only its picture, so a frog in front of a building stays
/// in front of it in mid-air.
///
/// When the walking graph is rescanned (editing mode ended) a walking frog plans again from the
/// end of its current hop, and a resting frog whose cell was built over leaves at once, so no
/// frog stays inside a new building's footprint.
class Frog : public BotAnimal {
public:
    /// Phase of the current hop; informational.
    enum class FrogState : std::int32_t { Idle = 0, JumpUp = 1, StayInAir = 2, JumpDown = 3 };
    /// What the frog is busy with, for the world and for tests.
    enum class Activity { Idle, Walking, Resting, JumpingIn, InFacility, Swimming };

    /// Animation events the frog's clips carry.
    static constexpr const char* EVENT_START_SWIMMING = "StartSwimming";
    /// Followed by the phase number, as "ChangeAnimation:1".
    static constexpr const char* EVENT_CHANGE_ANIMATION = "ChangeAnimation:";
    static constexpr const char* ANIM_PARAM_BOOL_IS_JUMP = "IsJump";

    /// Authored look and feel.
    struct Authored {
        float jumpHeight = 0.35f;
        float jumpDuration = 0.45f;
        float swimSpeed = 0.8f;
        bool isFreeMove = true;
        PondBoundary innerBoundary{};
        PondBoundary outterBoundary{};
        const Mirewick::SO_ID* sfxOnSplash = nullptr;
    };
    /// The other parts of the frog's object.
    struct Parts {
        PathSeeker* seeker = nullptr;
        Engine::SpriteRenderer* body = nullptr;
        Engine::Animator* anim = nullptr;
        Engine::ParticleSystem* splash = nullptr;
    };

    Frog() = default;
    Frog(Authored authored, Parts parts);

    void SetAnimalTargetDestination(Engine::Vec3 destinationPos,
                                    const Mirewick::SO_BuildingID* destinationData,
                                    Callback callback) override;
    void SendAnimalToWorld() override;
    /// Replaces the wandering rectangle; a frog that does not move freely sets off for a new
    /// random point in it at once.
    void SetPondBoundary(PondBoundary outter);
    /// Resets every animator trigger and sets "Idle".
    void AnimationIdleState();

    // Animation events.
    /// Begins the swim loop (the end of the dive-in animation).
    void StartSwimming();
    /// Sets the hop phase: 3 down, 2 in the air, 1 up, anything else idle.
    void ChangeAnimation(int index);

    /// The hop points of a walk from `from` along `points`: every leg longer than
    /// `MAX_JUMP_DISTANCE` is cut into hops of that length and one shorter last hop ending on
    /// the point; shorter legs are one hop.
    static std::vector<Engine::Vec3> NormalizePath(Engine::Vec3 from,
                                                   const std::vector<Engine::Vec3>& points);

    /// A fixed seed for the frog's random choices (tests).
    void SetRandomSeed(std::uint32_t seed) { _rng.seed(seed); }
    bool IsEnableDebug = false;

    // Introspection.
    FrogState CurrentFrogState() const { return frogState; }
    Activity CurrentActivity() const { return _activity; }
    const std::vector<Engine::Vec3>& NormalizedPath() const { return normalizedPath; }
    bool IsJumpParameter() const { return _isJumpParameter; }
    bool IsBodyVisible() const;
    const PondBoundary& OutterBoundary() const { return outterBoundary; }
    float JumpDuration() const { return _jumpDuration; }

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;

    void OnPathCalculationComplete(const Path& p) override;
    void OnPathCompleteCallback() override;
    Engine::Vec3 GenerateNewRandomDestination() override;
    void MoveAnimal() override;
    Engine::Routine Move(Engine::Vec3 targetPos, Callback onMoveComplete) override;
    void OnMoveCompleteCallback() override;
    Engine::Routine PathFindingCooldown() override;

private:
    void ResetAllTriggers();
    void SetTrigger(const char* trigger);
    /// Lifts the picture off the ground and stretches it by the hop's progress.
    void SetHopPose(float lift, float stretch);
    void ShowBody(bool visible);
    float Uniform(float lo, float hi);
    /// The walking graph's scan number now (0 without a service).
    std::uint64_t MapScanVersion() const;
    /// A rescan may have built over the way: plan again from where the frog will stand.
    void OnMapRescanned();
    bool StandsOnBlockedNode() const;
    /// A rest is over: off to the pending target, or to a new random destination.
    void EndRest();
    /// The last hop, onto the target itself; then the target is no longer pending.
    void JumpIn(Activity landedAs, Callback onLanded);
    /// Runs the target's arrival callback once.
    void CallArrived();
    void JumpIntoPond();
    void JumpIntoFacility();
    Engine::Vec3 RandomSwimDestination();
    void OnSwimPathComplete(const Path& p);
    Engine::Routine Swim(Engine::Vec3 target);
    void OnSwimmingComplete();
    Engine::Routine SwimmingRest();

    float _jumpHeight = 0.35f;
    float _jumpDuration = 0.45f;
    float _swimSpeed = 0.8f;
    std::vector<Engine::Vec3> normalizedPath;
    FrogState frogState = FrogState::Idle;
    PondBoundary innerBoundary{};
    PondBoundary outterBoundary{};
    Engine::Animator* _anim = nullptr;
    std::array<bool, 4> isAnimationChange{};

    Engine::ParticleSystem* _splash = nullptr;
    const Mirewick::SO_ID* _sfxOnSplash = nullptr;
    bool _isJumpParameter = false;
    Activity _activity = Activity::Idle;
    Engine::RoutineHandle _rest;
    std::uint64_t _seenMapScan = 0;
    bool _replanAfterHop = false;
    std::mt19937 _rng{std::random_device{}()};
    Engine::Subscription _animationEvents;
};
