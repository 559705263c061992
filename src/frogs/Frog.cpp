/*
 * Drives a town animal through a chain of callbacks and coroutines: a path request returns points,
 * the points become hops, and the last hop leads to a rest, a pond or a facility depending on
 * currentDestinationID. A pending target does not cut a walk short; the frog raises
 * isReadyToNextDestination once it is done, and the routine waiting in BotAnimal then requests the
 * new path. In a pond the same handshake ends a separate loop of swims and rests. _activity
 * decides how map rescans and late animation events are treated, so it is set before callbacks
 * that may send the frog elsewhere.
 */
#include "frogs/Frog.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>

#include "core/ConstVar.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "frogs/PathSeeker.h"
#include "frogs/PathfindingAssembly.h"
#include "frogs/PathfindingService.h"

using Mirewick::ConstVar;

namespace {

/// A hop or swim never takes less than this, so a walk never finishes within one frame.
constexpr float MIN_MOTION_SECONDS = 0.01f;
/// How much a hop stretches the frog at its peak.
constexpr float HOP_STRETCH = 0.12f;

}  // namespace

// The floor on the jump duration also keeps Move from dividing by zero. The inherited fields are
// assigned in the body because a derived class cannot name them in its initializer list.
Frog::Frog(Authored authored, Parts parts)
    : _jumpHeight(authored.jumpHeight),
      _jumpDuration(std::max(authored.jumpDuration, MIN_MOTION_SECONDS)),
      _swimSpeed(authored.swimSpeed),
      innerBoundary(authored.innerBoundary),
      outterBoundary(authored.outterBoundary),
      _anim(parts.anim),
      _splash(parts.splash),
      _sfxOnSplash(authored.sfxOnSplash) {
    _isFreeMove = authored.isFreeMove;
    _seeker = parts.seeker;
    _bodySprite = parts.body;
}

void Frog::OnCreate() {
    isAnimationChange = {};
    frogState = FrogState::Idle;
    if (_anim) {
        _animationEvents = _anim->OnAnimationEvent.Subscribe([this](const std::string& event) {
            if (event == EVENT_START_SWIMMING) {
                StartSwimming();
            } else if (event.rfind(EVENT_CHANGE_ANIMATION, 0) == 0) {
                // Parses the digits after the 16-character prefix: "ChangeAnimation:2" gives 2.
                // Text without a number gives 0, which ChangeAnimation treats as idle.
                ChangeAnimation(
                    std::atoi(event.c_str() + std::char_traits<char>::length(EVENT_CHANGE_ANIMATION)));
            }
        });
    }
    // Start from the current scan number, so that OnUpdate reacts only to later scans.
    _seenMapScan = MapScanVersion();
}

void Frog::OnUpdate(float /*dt*/) {
    // The splash only runs while it plays: two thousand idle particle systems cost a frame.
    if (_splash && _splash->Object().IsActiveSelf() && !_splash->IsPlaying()) {
        _splash->Object().SetActive(false);
    }
    // Rescans are noticed by comparing numbers once a frame, so several scans between two frames
    // cause a single reaction.
    const std::uint64_t scan = MapScanVersion();
    if (scan != _seenMapScan) {
        _seenMapScan = scan;
        OnMapRescanned();
    }
}

// --- The world and targets -------------------------------------------------------------------

void Frog::SendAnimalToWorld() {
    AnimationIdleState();
    // The base call below stops the routines, possibly in mid-hop, and a stopped Move never
    // reaches its own pose reset.
    SetHopPose(0.0f, 0.0f);
    _activity = Activity::Walking;
    _replanAfterHop = false;
    // The path requested below is planned on the present layout, so a rescan that has already
    // happened needs no second plan.
    _seenMapScan = MapScanVersion();
    BotAnimal::SendAnimalToWorld();
    ShowBody(true);
    if (StaticFrogManager::ReturnFrogToWorld) {
        StaticFrogManager::ReturnFrogToWorld(this);
    }
}

void Frog::SetAnimalTargetDestination(Engine::Vec3 destinationPos,
                                      const Mirewick::SO_BuildingID* destinationData, Callback callback) {
    BotAnimal::SetAnimalTargetDestination(destinationPos, destinationData, std::move(callback));
    if (StaticFrogManager::RemoveFrogFromWorld) {
        StaticFrogManager::RemoveFrogFromWorld(this);
    }
}

void Frog::SetPondBoundary(PondBoundary outter) {
    outterBoundary = outter;
    if (!_isFreeMove) {
        RequestWalkingPath(GenerateNewRandomDestination());
    }
}

Engine::Vec3 Frog::GenerateNewRandomDestination() {
    if (_isFreeMove) {
        PathfindingService* service = _seeker ? _seeker->Service() : nullptr;
        const GridGraph* graph = service ? service->Graph(GraphsType::Grid_Map) : nullptr;
        if (!graph || graph->NodeCount() == 0) {
            return Object().WorldPosition();
        }
        // The distribution includes both bounds, hence the - 1. An empty graph has to be turned
        // away before this, or the range would be 0 to -1.
        std::uniform_int_distribution<int> node(0, graph->NodeCount() - 1);
        return graph->NodePosition(node(_rng));
    }
    const float x = Uniform(outterBoundary.MinX, outterBoundary.MaxX);
    const float y = Uniform(outterBoundary.MinY, outterBoundary.MaxY);
    newDestination = {x, y, newDestination.z};
    return newDestination;
}

// --- Walking ---------------------------------------------------------------------------------

std::vector<Engine::Vec3> Frog::NormalizePath(Engine::Vec3 from, const std::vector<Engine::Vec3>& points) {
    constexpr float maxJump = float(ConstVar::MAX_JUMP_DISTANCE);
    std::vector<Engine::Vec3> hops;
    Engine::Vec3 prev = from;
    for (const Engine::Vec3& q : points) {
        const float d = (q - prev).Length();
        if (d > maxJump) {
            // With d = 2.5 * maxJump, v is 2.5 and step is 0.4: t runs 0.4, 0.8, 1.2, and the last
            // is capped to 1, giving two full hops and a half one.
            const float v = d / maxJump;
            const float step = 1.0f / v;
            float t = 0.0f;
            for (int k = 0; float(k) < v; ++k) {
                // When v is a whole number the last pass sets t to exactly 1 instead of a sum of
                // rounded steps, so the leg ends on q itself. For v = 2 the hops are at 0.5 and 1.
                t = float(k) == v - 1.0f ? 1.0f : t + step;
                hops.push_back(prev + (q - prev) * std::min(t, 1.0f));
            }
        } else {
            hops.push_back(q);
        }
        prev = q;
    }
    return hops;
}

void Frog::OnPathCalculationComplete(const Path& p) {
    path = p;
    // Hopping begins at index 1, so a list with one entry or none counts as a finished walk.
    currentWayPoint = 1;
    // Measured from where the frog is now, not from where it was when the path was requested.
    normalizedPath = NormalizePath(Object().WorldPosition(), path.vectorPath);
    _activity = Activity::Walking;
    if (currentWayPoint >= int(normalizedPath.size())) {
        // Nowhere to hop (already there, or no walkable node at all): the walk is over.
        OnPathCompleteCallback();
        return;
    }
    MoveAnimal();
}

// Needs currentWayPoint to be inside normalizedPath; both callers check this first.
void Frog::MoveAnimal() {
    StartRoutine(Move(normalizedPath[std::size_t(currentWayPoint)], [this] { OnMoveCompleteCallback(); }));
}

// One hop as a coroutine. The arguments are taken by value because they must outlive the call, and
// normalizedPath may be replaced while the hop is running.
Engine::Routine Frog::Move(Engine::Vec3 targetPos, Callback onMoveComplete) {
    const Engine::Vec3 start = Object().WorldPosition();
    float elapsed = 0.0f;
    ResetAllTriggers();
    SetTrigger(ConstVar::ANIM_PARAM_TRIGGER_FROG_JUMP);
    _isJumpParameter = true;
    if (IsEnableDebug && _anim) {
        Engine::Log::Debug(std::string("Jump : ") +
                           (_anim->IsTriggerSet(ConstVar::ANIM_PARAM_TRIGGER_FROG_JUMP) ? "true" : "false"));
    }
    bool pastMidpoint = false;
    while (elapsed < _jumpDuration) {
        const float t = elapsed / _jumpDuration;
        // Half a sine wave: 0 at take-off, 1 at t = 0.5, and back towards 0 on landing. It scales
        // both the lift and the stretch.
        const float arc = std::sin(t * std::numbers::pi_v<float>);
        Object().SetWorldPosition(start + (targetPos - start) * t);
        SetHopPose(arc * _jumpHeight, arc);
        // Written once per hop, so a phase set later by an animation event is not overwritten on
        // every frame.
        if (!pastMidpoint && t > 0.5f) {
            pastMidpoint = true;
            frogState = FrogState::JumpDown;
        }
        elapsed += GetScene().Time().deltaTime;
        co_await Engine::WaitNextFrame{};
    }
    // Not snapped onto the target: the next hop starts where this one left the frog.
    SetHopPose(0.0f, 0.0f);
    // Advanced before the callback, because OnMoveCompleteCallback reads it to tell whether hops
    // remain.
    ++currentWayPoint;
    if (onMoveComplete) {
        onMoveComplete();
    }
}

void Frog::OnMoveCompleteCallback() {
    AnimationIdleState();
    // Set by OnMapRescanned during a hop. It is cleared first, so one rescan leads to at most one
    // new plan here.
    if (_replanAfterHop) {
        _replanAfterHop = false;
        const bool wandering = currentDestinationID == ConstVar::DESTINATION_WORLD_ID;
        const bool walking = currentWayPoint < int(normalizedPath.size());
        // The rest of the way, or the spot the walk ended on, may now be built over.
        if (walking || !wandering || StandsOnBlockedNode()) {
            // A wanderer must use _walkDestination: a pending target has already overwritten
            // currentDestinationPosition, although the frog still has to finish its old walk and
            // rest before heading there.
            RequestWalkingPath(wandering ? _walkDestination : currentDestinationPosition);
            return;
        }
    }
    if (currentWayPoint < int(normalizedPath.size())) {
        MoveAnimal();
    } else {
        OnPathCompleteCallback();
    }
}

// Chooses what follows a walk by the destination ID. An ID that is neither the world nor the pond,
// an empty one included, is treated as a facility.
void Frog::OnPathCompleteCallback() {
    frogState = FrogState::Idle;
    if (currentDestinationID == ConstVar::DESTINATION_WORLD_ID) {
        _activity = Activity::Resting;
        // The handle is kept so that OnMapRescanned can cut this rest short.
        _rest = StartRoutine(PathFindingCooldown());
    } else if (currentDestinationID == ConstVar::DESTINATION_POND_ID) {
        JumpIntoPond();
    } else {
        JumpIntoFacility();
    }
}

Engine::Routine Frog::PathFindingCooldown() {
    co_await Engine::WaitSeconds{
        Uniform(float(ConstVar::MIN_PATHFIND_COOLDOWN), float(ConstVar::MAX_PATHFIND_COOLDOWN))};
    EndRest();
}

void Frog::EndRest() {
    if (isHavingNextTargetDestination) {
        // Only the flag is raised here; the routine in BotAnimal sees it, switches
        // currentDestinationID to the target and requests the path.
        isReadyToNextDestination = true;  // the waiting target trip sets off
    } else {
        _activity = Activity::Walking;
        RequestWalkingPath(GenerateNewRandomDestination());
    }
}

void Frog::OnMapRescanned() {
    if (_activity == Activity::InFacility || _activity == Activity::Swimming ||
        _activity == Activity::JumpingIn) {
        return;  // nothing to walk around
    }
    // Checked before the activity, which may already read Walking while a search is running.
    // Setting _replanAfterHop instead would let the frog make one hop along the outdated path.
    if (_seeker && !_seeker->IsDone()) {
        RequestWalkingPath(_walkDestination);  // the search in flight saw the old layout
        return;
    }
    if (_activity == Activity::Walking) {
        // The current hop is not interrupted; OnMoveCompleteCallback acts on the flag once the
        // frog has landed.
        _replanAfterHop = true;
        return;
    }
    if (_activity != Activity::Resting || !_seeker || !_seeker->Service()) {
        return;
    }
    if (!StandsOnBlockedNode()) {
        return;
    }
    // Something was built where the frog rests: it leaves now instead of at the end of its rest.
    StopRoutine(_rest);
    // The cooldown just stopped was the only other caller of EndRest, so the rest cannot end a
    // second time.
    EndRest();
}

// --- Jumping in ------------------------------------------------------------------------------

void Frog::JumpIn(Activity landedAs, Callback onLanded) {
    // From here on a rescan is ignored, so the final hop is not replanned. This hop has its own
    // completion callback and does not pass through OnMoveCompleteCallback.
    _activity = Activity::JumpingIn;
    StartRoutine(Move(currentDestinationPosition, [this, landedAs, onLanded = std::move(onLanded)] {
        // The pending state and the activity are settled before onLanded runs, because the arrival
        // callback may give the frog a new target or send it back to town, and that newer state
        // must not be overwritten.
        isHavingNextTargetDestination = false;
        isReadyToNextDestination = false;
        _activity = landedAs;
        onLanded();
    }));
}

void Frog::CallArrived() {
    // The member is emptied before the call. The callback may therefore store a successor in it,
    // or call SendAnimalToWorld, which clears it, without destroying the function that is running.
    if (Callback arrived = std::exchange(onReachDestinationCallback, nullptr)) {
        arrived();
    }
}

void Frog::JumpIntoFacility() {
    JumpIn(Activity::InFacility, [this] {
        _isJumpParameter = false;
        // Hidden before the arrival callback: if that sends the frog straight back,
        // SendAnimalToWorld shows the body again and it stays visible.
        ShowBody(false);
        CallArrived();
    });
}

void Frog::JumpIntoPond() {
    JumpIn(Activity::Swimming, [this] {
        // The dive starts before the pond hears of the swimmer: a pond that sends the frog
        // straight back (the tile is gone) cancels it again.
        ResetAllTriggers();
        // Swimming itself does not start here; StartSwimming runs when the animator reports
        // EVENT_START_SWIMMING.
        SetTrigger(ConstVar::ANIM_PARAM_TRIGGER_FROG_START_SWIMMING);
        CallArrived();
        // The callback may have called SendAnimalToWorld, which sets Walking; there is then no
        // splash and no sound.
        if (_activity != Activity::Swimming) {
            return;
        }
        if (_splash) {
            // OnUpdate switches the splash object off once it stops playing, so it has to be
            // activated again before each dive.
            _splash->Object().SetActive(true);
            _splash->Play();
        }
        if (_sfxOnSplash) {
            Mirewick::StaticEventsManager::PlaySoundEffect.Invoke(_sfxOnSplash);
        }
    });
}

// --- Swimming --------------------------------------------------------------------------------

void Frog::StartSwimming() {
    if (_activity != Activity::Swimming) {
        return;  // a late animation event after the frog was sent back
    }
    ShowBody(true);
    if (!_seeker || !_seeker->Service()) {
        return;
    }
    _seeker->StartPath(
        Object().WorldPosition(), RandomSwimDestination(), [this](const Path& p) { OnSwimPathComplete(p); },
        _seeker->Service()->MaskFromGraphName(PathfindingAssembly::POND_GRAPH_NAME));
}

// Picks a random walkable pond cell connected to the frog's own. The seeker and its service must
// exist, which StartSwimming checks before calling.
Engine::Vec3 Frog::RandomSwimDestination() {
    const GridGraph* pond = _seeker->Service()->Graph(GraphsType::Grid_Pool);
    if (!pond || pond->Snapshot()->WalkableCount() == 0) {
        return Object().WorldPosition();
    }
    // A cell of the pond the frog is in: a cell of another pond would only lead to the shore.
    const auto& graph = *pond->Snapshot();
    // The frog may not stand exactly on a walkable cell, so the nearest one decides which pond it
    // belongs to.
    const std::int32_t area = graph.Area(graph.NearestWalkable(Object().WorldPosition()).value_or(-1));
    std::vector<int> cells;
    for (int node : graph.WalkableNodes()) {
        if (graph.Area(node) == area) {
            cells.push_back(node);
        }
    }
    if (cells.empty()) {
        return Object().WorldPosition();
    }
    std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
    return graph.NodePosition(cells[pick(_rng)]);
}

void Frog::OnSwimPathComplete(const Path& p) {
    path = p;
    currentWayPoint = 1;
    // Fewer than two points means there is nowhere to swim. This counts as a finished swim, so the
    // frog rests and then tries again.
    if (path.vectorPath.size() < 2) {
        OnSwimmingComplete();
        return;
    }
    // Only the second point is swum to; the rest of the path is dropped, and the next swim picks a
    // new destination.
    StartRoutine(Swim(path.vectorPath[1]));
}

Engine::Routine Frog::Swim(Engine::Vec3 target) {
    const Engine::Vec3 start = Object().WorldPosition();
    float elapsed = 0.0f;
    // Distance over speed: 2 units at 0.8 per second take 2.5 s. The floor on the speed avoids
    // dividing by zero, and a target on the spot still gets the minimum duration.
    const float duration =
        std::max((target - start).Length() / std::max(_swimSpeed, 1e-3f), MIN_MOTION_SECONDS);
    for (;;) {
        // A pending target ends the swim at the next frame, wherever the frog is, unlike a hop,
        // which runs to its end.
        if (elapsed >= duration || isHavingNextTargetDestination) {
            ++currentWayPoint;
            OnSwimmingComplete();
            co_return;
        }
        Object().SetWorldPosition(start + (target - start) * std::min(elapsed / duration, 1.0f));
        elapsed += GetScene().Time().deltaTime;
        co_await Engine::WaitNextFrame{};
    }
}

void Frog::OnSwimmingComplete() {
    if (isHavingNextTargetDestination) {
        isReadyToNextDestination = true;
        return;
    }
    StartRoutine(SwimmingRest());
}

// A target that arrives during this rest is noticed only when the wait is over, hence the check
// after it.
Engine::Routine Frog::SwimmingRest() {
    co_await Engine::WaitSeconds{
        Uniform(float(ConstVar::MIN_SWIMMING_COOLDOWN), float(ConstVar::MAX_SWIMMING_COOLDOWN))};
    if (isHavingNextTargetDestination) {
        isReadyToNextDestination = true;
    } else {
        StartSwimming();
    }
}

// --- Animation -------------------------------------------------------------------------------

void Frog::AnimationIdleState() {
    // Clearing first leaves at most one of the three triggers set, so an earlier jump or dive
    // request cannot compete with idle.
    ResetAllTriggers();
    SetTrigger(ConstVar::ANIM_PARAM_TRIGGER_FROG_IDLE);
    if (IsEnableDebug) {
        Engine::Log::Debug("Idle State");
    }
}

void Frog::ChangeAnimation(int index) {
    switch (index) {
        case 3:
            frogState = FrogState::JumpDown;
            break;
        case 2:
            frogState = FrogState::StayInAir;
            break;
        case 1:
            frogState = FrogState::JumpUp;
            isAnimationChange[0] = false;
            break;
        default:
            frogState = FrogState::Idle;
            break;
    }
}

void Frog::ResetAllTriggers() {
    if (_anim) {
        _anim->ResetTrigger(ConstVar::ANIM_PARAM_TRIGGER_FROG_JUMP);
        _anim->ResetTrigger(ConstVar::ANIM_PARAM_TRIGGER_FROG_IDLE);
        _anim->ResetTrigger(ConstVar::ANIM_PARAM_TRIGGER_FROG_START_SWIMMING);
    }
}

void Frog::SetTrigger(const char* trigger) {
    if (_anim) {
        _anim->SetTrigger(trigger);
    }
}

void Frog::SetHopPose(float lift, float stretch) {
    if (!_bodySprite) {
        return;
    }
    _bodySprite->SetOffset({0.0f, lift});
    // At full stretch the picture is 1.12 times as tall and 0.94 times as wide; with stretch 0 the
    // scale is back to 1.
    _bodySprite->Object().SetLocalScale(
        {1.0f - 0.5f * HOP_STRETCH * stretch, 1.0f + HOP_STRETCH * stretch, 1.0f});
}

void Frog::ShowBody(bool visible) {
    if (_bodySprite) {
        _bodySprite->SetVisible(visible);
    }
}

bool Frog::IsBodyVisible() const {
    return _bodySprite && _bodySprite->IsVisible();
}

float Frog::Uniform(float lo, float hi) {
    // An empty or reversed range gives lo, as does a NaN bound, since a comparison with NaN is
    // false.
    if (!(hi > lo)) {
        return lo;
    }
    // Both ends included.
    std::uniform_real_distribution<float> u(lo, std::nextafter(hi, hi + 1.0f));
    // The distribution excludes its upper bound, so that bound was moved one float above hi to let
    // hi be drawn; the min guards against a result rounded past it.
    return std::min(u(_rng), hi);
}

bool Frog::StandsOnBlockedNode() const {
    PathfindingService* service = _seeker ? _seeker->Service() : nullptr;
    const GridGraph* graph = service ? service->Graph(GraphsType::Grid_Map) : nullptr;
    // Without a graph to ask, the frog counts as standing on free ground and is not driven off.
    if (!graph || graph->NodeCount() == 0) {
        return false;
    }
    const auto& snapshot = *graph->Snapshot();
    return !snapshot.IsWalkable(snapshot.NodeAt(Object().WorldPosition()));
}

// Compared with _seenMapScan in OnUpdate. While there is no graph it stays 0, so no rescan is
// reported.
std::uint64_t Frog::MapScanVersion() const {
    PathfindingService* service = _seeker ? _seeker->Service() : nullptr;
    const GridGraph* graph = service ? service->Graph(GraphsType::Grid_Map) : nullptr;
    return graph ? std::uint64_t(graph->ScanCount()) : 0;
}
