/*
 * Builds frogs that rest and hop without end. BenchFrogTemplate returns a recipe for a root object
 * with a collider and a hopper, and a child Body with the sprite and animator. The hopper's
 * routine slides the root in a straight line while the Jump clip, keyed to the same HOP_SECONDS,
 * plays on Body, so the two motions add up.
 */
#include "BenchFrog.h"

#include <algorithm>
#include <memory>

#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace MirewickBench {

using namespace Engine;

namespace {

const Sprite IDLE("frogs/frog_idle.svg", {96, 96});
const Sprite IDLE_BLINK("frogs/frog_idle_green.svg", {96, 96});
const Sprite JUMP("frogs/frog_jump.svg", {96, 96});

void SetUpAnimator(Animator& animator) {
    AnimationClip idle;
    idle.name = "Idle";
    idle.frames = {IDLE, IDLE_BLINK};
    idle.framesPerSecond = 2.0f;
    animator.AddState(idle);

    AnimationClip jump;
    jump.name = "Jump";
    jump.frames = {JUMP};
    jump.loop = false;
    jump.keys = {{0.0f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f},
                 {BenchFrogHopper::HOP_SECONDS / 2.0f, {0.0f, 0.35f}, {0.95f, 1.05f}, 0.0f},
                 {BenchFrogHopper::HOP_SECONDS, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f}};
    animator.AddState(jump);

    animator.AddTransition(Animator::ANY_STATE, "Jump", "Jump");
    animator.AddTransition("Jump", "", "Idle");
}

}  // namespace

void BenchFrogHopper::OnEnable() {
    if (!_animator) {
        if (SceneObject* body = Object().FindChild("Body")) {
            _animator = body->GetComponent<Animator>();
        }
    }
    StartRoutine(Hop());
}

// The state must not be zero, or the shifts would yield zero for ever; the constructor's seed | 1u
// sees to that.
float BenchFrogHopper::Random01() {
    // xorshift32: cheap, and the same hops on every run.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The 24 bits left fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    return float(_random >> 8) / float(1u << 24);
}

Routine BenchFrogHopper::Hop() {
    for (;;) {
        co_await WaitSeconds{1.0 + 2.0 * Random01()};
        if (_animator) {
            _animator->SetTrigger("Jump");
        }
        ++_hops;
        const Vec3 from = Object().LocalPosition();
        // Braces evaluate left to right, so x takes the first draw and y the second. A draw of 0.9
        // moves x by 1.2, unless the clamp stops it at the area's edge.
        const Vec3 to{std::clamp(from.x + (Random01() - 0.5f) * 3.0f, _area.x, _area.x + _area.w),
                      std::clamp(from.y + (Random01() - 0.5f) * 3.0f, _area.y, _area.y + _area.h), from.z};
        float t = 0.0f;
        while (t < HOP_SECONDS) {
            co_await WaitNextFrame{};
            t += GetScene().Time().deltaTime;
            // Steps of 0.15 s give k = 0.375, 0.75 and then the cap of 1, so a late frame cannot
            // overshoot the target.
            const float k = std::min(t / HOP_SECONDS, 1.0f);
            Object().SetLocalPosition({Lerp(from.x, to.x, k), Lerp(from.y, to.y, k), from.z});
        }
    }
}

ObjectTemplate BenchFrogTemplate(Rect area) {
    // Shared, so that copies of the template draw from one count instead of each starting over.
    auto count = std::make_shared<std::uint32_t>(0);
    return {"BenchFrog", [area, count](Scene& scene, SceneObject* parent) -> SceneObject& {
                const std::uint32_t n = ++*count;
                SceneObject& frog = scene.CreateObject("BenchFrog", parent);
                // Scattered over the area by a cheap hash of the frog's number.
                const float u = float((n * 2654435761u) >> 8) / float(1u << 24);
                // The products wrap at 32 bits and their top 24 become a fraction below 1: frog 1
                // gets u = 0.618 and v = 0.523.
                const float v = float((n * 2246822519u) >> 8) / float(1u << 24);
                frog.SetLocalPosition({area.x + u * area.w, area.y + v * area.h, 0.0f});
                frog.AddComponent<BoxCollider2D>(Vec2{0.7f, 0.6f});
                SceneObject& body = frog.CreateChild("Body");
                auto& sprite = body.AddComponent<SpriteRenderer>(IDLE);
                sprite.SetSortingLayer("Grid");
                SetUpAnimator(body.AddComponent<Animator>());
                // Added after Body, because OnEnable looks that child up by name.
                frog.AddComponent<BenchFrogHopper>(area, n * 7919u);
                return frog;
            }};
}

std::vector<SceneObject*> SpawnBenchFrogs(Scene& scene, const ObjectTemplate& frogTemplate, int count,
                                          SceneObject* parent) {
    std::vector<SceneObject*> frogs;
    frogs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        frogs.push_back(&scene.Instantiate(frogTemplate, parent));
    }
    return frogs;
}

}  // namespace MirewickBench
