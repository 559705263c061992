/*
 * Puts the frogs' part of the scene together. BuildFrogs gathers the tiles, grid, content and
 * sound from the context and passes them to Build, which makes path-finding, the manager and the
 * spawner, then a pool template whose build function assembles one frog. BuildFrogs afterwards
 * registers the spawner for start-up, adds the template to the object pool and provides the two
 * Send functions to the ponds. The tile layer, grid and object pool must be in the registry by
 * then, as they are required from it.
 */
#include "frogs/FrogsAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ConstVar.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"
#include "engine/audio/AudioSynth.h"
#include "frogs/FrogInitializeSpawner.h"
#include "frogs/FrogManager.h"
#include "frogs/FrogsContentSection.h"
#include "frogs/PathSeeker.h"
#include "frogs/PathfindingAssembly.h"
#include "ponds/MapPond.h"
#include "world/MapInGridSystem.h"

using Mirewick::ConstVar;

namespace {

constexpr int FROG_PIXELS = 96;
/// The frog pictures' feet rest 10 px above their bottom edge; the swimmer's ripple centre is
/// 30 px above it.
constexpr float FEET_PIVOT = 10.0f / float(FROG_PIXELS);
// Pivots are fractions of the picture's height: 30 / 96 = 0.3125 here against about 0.104 for the
// feet, so the swimmer hangs lower on its position than a standing frog.
constexpr float SWIM_PIVOT = 30.0f / float(FROG_PIXELS);

Engine::Sprite FrogSprite(const char* path, float pivotY) {
    Engine::Sprite sprite(path, {FROG_PIXELS, FROG_PIXELS});
    sprite.pivot = {0.5f, pivotY};
    return sprite;
}

// Each clip is a single still frame, so its playing time is given by `length` instead of following
// from a row of frames.
Engine::AnimationClip Clip(const char* name, Engine::Sprite frame, bool loop, float length = 0.0f) {
    Engine::AnimationClip clip;
    clip.name = name;
    clip.frames = {std::move(frame)};
    clip.framesPerSecond = 1.0f;
    clip.loop = loop;
    clip.length = length;
    return clip;
}

/// Idle, hop and swim poses; "StartSwim" plays a short dive whose end starts the swim loop.
void AddFrogStates(Engine::Animator& anim) {
    const Engine::Sprite idle = FrogSprite("frogs/frog_idle.svg", FEET_PIVOT);
    const Engine::Sprite jump = FrogSprite("frogs/frog_jump.svg", FEET_PIVOT);
    const Engine::Sprite swim = FrogSprite("frogs/frog_swim.svg", SWIM_PIVOT);

    Engine::AnimationClip idleClip = Clip("Idle", idle, true, 1.0f);
    // The pose number is joined to the end of the event's name, 0 for idle and 1 for jump, and the
    // event sits at the very start of the clip.
    idleClip.events = {{0.0f, std::string(Frog::EVENT_CHANGE_ANIMATION) + "0"}};
    Engine::AnimationClip jumpClip = Clip("Jump", jump, true, 1.0f);
    jumpClip.events = {{0.0f, std::string(Frog::EVENT_CHANGE_ANIMATION) + "1"}};
    Engine::AnimationClip dive = Clip("SwimStart", swim, false, 0.3f);
    // The event time equals the clip's length of 0.3, which puts it at the end of the dive; change
    // the two together.
    dive.events = {{0.3f, Frog::EVENT_START_SWIMMING}};
    Engine::AnimationClip swimClip = Clip("Swim", swim, true, 1.0f);

    anim.AddState(std::move(idleClip));
    anim.AddState(std::move(jumpClip));
    anim.AddState(std::move(dive));
    anim.AddState(std::move(swimClip));
    anim.SetDefaultState("Idle");
    anim.AddTransition(Engine::Animator::ANY_STATE, ConstVar::ANIM_PARAM_TRIGGER_FROG_JUMP, "Jump");
    anim.AddTransition(Engine::Animator::ANY_STATE, ConstVar::ANIM_PARAM_TRIGGER_FROG_IDLE, "Idle");
    anim.AddTransition(Engine::Animator::ANY_STATE, ConstVar::ANIM_PARAM_TRIGGER_FROG_START_SWIMMING,
                       "SwimStart");
    // No trigger leads to Swim, so a frog enters the loop only by way of the dive. The dive must
    // stay a clip that doesn't loop, or it would have no end to hand over from.
    anim.AddTransition("SwimStart", "", "Swim");
}

// Ten droplets in a fan from 35 to 145, which is 55 to either side of 90. The end colour differs
// from the start in alpha alone, so they fade out without changing tint.
Engine::ParticleBurst Splash() {
    Engine::ParticleBurst b;
    b.count = 10;
    b.lifetime = {0.35f, 0.6f};
    b.speed = {1.2f, 2.4f};
    b.direction = {35.0f, 145.0f};
    b.spawnRadius = 0.15f;
    b.gravity = 7.0f;
    b.startSize = {0.1f, 0.17f};
    b.endSizeFactor = 0.5f;
    b.startColor = {0.85f, 0.95f, 1.0f, 1.0f};
    b.endColor = {0.85f, 0.95f, 1.0f, 0.0f};
    b.sprite = Engine::Sprite("effects/droplet.svg", {48, 48});
    return b;
}

}  // namespace

// Gives the values FrogsContentSection starts from. The two boundaries aren't set here and keep
// the defaults of Frog::Authored.
Frog::Authored FrogsAssembly::DefaultFrog(const Mirewick::SO_ID* sfxOnSplash) {
    Frog::Authored authored;
    authored.jumpHeight = 0.35f;
    authored.jumpDuration = 0.45f;
    authored.swimSpeed = 0.8f;
    authored.isFreeMove = true;
    authored.sfxOnSplash = sfxOnSplash;
    return authored;
}

Mirewick::ObjPoolingTemplate FrogsAssembly::FrogPoolTemplate(PathfindingService* service,
                                                             Frog::Authored authored) {
    Engine::ObjectTemplate frog;
    frog.name = ConstVar::FROG_POOL_NAME;
    // The function runs later, when a frog is built, so `authored` is captured as a copy. The
    // service is captured as a pointer and must outlive the template.
    frog.build = [service, authored](Engine::Scene& scene,
                                     Engine::SceneObject* parent) -> Engine::SceneObject& {
        Engine::SceneObject& root = scene.CreateObject("Frog", parent);
        Frog::Parts parts;
        parts.seeker = &root.AddComponent<PathSeeker>(service);
        Engine::SceneObject& body = root.CreateChild("Body");
        parts.body =
            &body.AddComponent<Engine::SpriteRenderer>(FrogSprite("frogs/frog_idle.svg", FEET_PIVOT));
        parts.body->SetSortingLayer("Grid");
        parts.anim = &body.AddComponent<Engine::Animator>();
        AddFrogStates(*parts.anim);
        Engine::SceneObject& splash = root.CreateChild("Splash");
        parts.splash = &splash.AddComponent<Engine::ParticleSystem>(Splash());
        splash.SetActive(false);  // shown while it plays
        // Added last because it takes pointers to the seeker, body, animator and splash made
        // above.
        root.AddComponent<Frog>(authored, parts);
        return root;
    };
    return {ConstVar::FROG_POOL_NAME, std::move(frog)};
}

FrogsAssembly::Parts FrogsAssembly::Build(Engine::SceneObject& managers, Engine::TileLayer& tiles,
                                          const Mirewick::World::MapInGridSystem& grid,
                                          const Mirewick::FrogsContentSection* content,
                                          const Mirewick::SO_ID* sfxOnSplash) {
    // Lives only until the function ends, which is enough: the manager and the pool template take
    // copies of what they need from it.
    const Mirewick::FrogsContentSection defaults;
    const Mirewick::FrogsContentSection& authored = content ? *content : defaults;
    Parts parts;
    // Comes first because the frog template below needs the path service.
    const PathfindingAssembly::Parts paths = PathfindingAssembly::Build(managers, tiles, grid);
    parts.paths = paths.service;
    parts.astar = paths.manager;
    Engine::SceneObject& frogs = managers.GetScene().CreateObject("Frogs");
    parts.manager =
        &managers.CreateChild("FrogManager").AddComponent<FrogManager>(&frogs, authored.FrogCount());
    parts.spawner = &managers.CreateChild("FrogInitializeSpawner").AddComponent<FrogInitializeSpawner>();
    // Copied because the content is const and carries no sound: FrogsContentSection calls
    // DefaultFrog without one and Load doesn't read one.
    Frog::Authored frog = authored.FrogFeel();
    frog.sfxOnSplash = sfxOnSplash;
    parts.frogPool = FrogPoolTemplate(parts.paths, frog);
    return parts;
}

void FrogsAssembly::BuildFrogs(Mirewick::AssemblyContext& ctx) {
    Engine::SceneObject& managers = ctx.Managers();
    Parts frogs =
        Build(managers, ctx.registry.Require<Engine::TileLayer>(),
              ctx.registry.Require<Mirewick::World::MapInGridSystem>(),
              ctx.content.Section<Mirewick::FrogsContentSection>(), ctx.Sound(Engine::AudioSynth::SPLASH));
    ctx.startup.RegisterInitialize("_frogInitializeSpawner", *frogs.spawner);
    ctx.registry.Require<Mirewick::ObjPoolingManager>().AddTemplate(frogs.frogPool);
    ctx.registry.ProvideKept(Mirewick::World::MapPond::FrogCalls{&SendFrogToTarget, &SendFrogToWorld});
}

void FrogsAssembly::SendFrogToTarget(Frog* frog, Engine::Vec3 position,
                                     const Mirewick::SO_BuildingID* destination,
                                     std::function<void()> onArrived) {
    // Without a frog the callback is dropped and never runs, so a caller must not wait for it in
    // that case.
    if (frog) {
        frog->SetAnimalTargetDestination(position, destination, std::move(onArrived));
    }
}

void FrogsAssembly::SendFrogToWorld(Frog* frog) {
    if (frog) {
        frog->SendAnimalToWorld();
    }
}
