/*
 * Keeps a flat pool of burst effects and plays one wherever a SpawnParticleEffect event asks. The
 * game-ready event triggers Initialize, which makes one block of effects per template and then
 * starts listening for spawn requests. SpawnParticle looks for a free effect block by block and
 * calls InstantiatePack for another block when it finds none. The search relies on the pool being
 * made of whole blocks, each with a single ID. The rest of the code describes the default bursts
 * as data, wrapped in factories that build the scene objects.
 */
#include "ui/ParticleEffectSpawner.h"

#include <functional>

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Mirewick {

using Engine::Color;
using Engine::ParticleBurst;
using Engine::Sprite;

void ParticleEffectSpawner::OnCreate() {
    _gameReady = StaticEventsManager::OnGameReady.Subscribe([this] { Initialize(); });
}

void ParticleEffectSpawner::Initialize() {
    // A second game-ready event must not add another block per template or a second spawn
    // subscription, which would play each request twice.
    if (_initialized) {
        return;
    }
    _initialized = true;
    if (particleEffectTemplates.empty()) {
        particleEffectTemplates = DefaultTemplates();
    }
    // Copied: making a block does not change the list, but a template's factory might.
    const std::vector<ParticleEffectTemplate> templates = particleEffectTemplates;
    for (const ParticleEffectTemplate& t : templates) {
        InstantiatePack(t.id);
    }
    // Joined after the blocks are made, so requests from here on find a filled pool. The seven
    // default templates give 7 x 20 = 140 effects.
    _spawn = StaticEventsManager::SpawnParticleEffect.Subscribe(
        [this](Engine::Vec2 pos, Particle_Effect_ID id) { SpawnParticle(pos, id); });
}

ParticleEffectObj* ParticleEffectSpawner::InstantiatePack(Particle_Effect_ID particleID) {
    const ParticleEffectTemplate* found = nullptr;
    // The first template with the ID wins; a later duplicate is never used to make effects.
    for (const ParticleEffectTemplate& t : particleEffectTemplates) {
        if (t.id == particleID) {
            found = &t;
            break;
        }
    }
    if (!found || !found->objectTemplate.IsValid()) {
        Engine::Log::Error(std::string(ERROR_MESSAGE) + ParticleEffectObj::NameOf(particleID));
        return nullptr;
    }
    Engine::SceneObject* parent = poolParent ? poolParent : &Object();
    std::vector<ParticleEffectObj*> block;
    for (int i = 0; i < INITIALIZE_POOL_SIZE; ++i) {
        Engine::SceneObject& o = GetScene().Instantiate(found->objectTemplate, parent);
        ParticleEffectObj* effect = o.GetComponentInChildren<ParticleEffectObj>(true);
        if (!effect) {
            // A block must hold twenty effects of its ID, or the walk by blocks goes wrong.
            Engine::Log::Error("Particle effect template without an effect: " +
                               ParticleEffectObj::NameOf(particleID));
            o.Destroy();
            for (ParticleEffectObj* made : block) {
                made->Object().Destroy();
            }
            return nullptr;
        }
        // The default factories leave the ID at None, so it is stamped here. SpawnParticle finds a
        // block by this value.
        effect->_particleID = particleID;
        effect->Initialize();
        block.push_back(effect);
    }
    // The block joins the pool only when complete, so the pool size stays a multiple of 20 and
    // each block starts at such a multiple.
    pool.insert(pool.end(), block.begin(), block.end());
    return block.back();
}

void ParticleEffectSpawner::SpawnParticle(Engine::Vec2 worldPos, Particle_Effect_ID particleID) {
    // The first effect's ID speaks for its whole block, so a block of another ID is skipped in one
    // step. With 140 effects, start runs 0, 20, 40 up to 120.
    for (std::size_t start = 0; start + INITIALIZE_POOL_SIZE <= pool.size(); start += INITIALIZE_POOL_SIZE) {
        if (pool[start]->ParticleID() != particleID) {
            continue;
        }
        // When all twenty are busy the outer loop goes on, since an ID that ran out before has
        // another block further along.
        for (std::size_t i = start; i < start + INITIALIZE_POOL_SIZE; ++i) {
            if (!pool[i]->IsActiveAndPlay()) {
                pool[i]->SpawnParticle(worldPos);
                return;
            }
        }
    }
    // A twenty-first burst of one ID at the same time lands here and grows the pool by 20; the new
    // block's last effect plays it. An ID without a template logs an error on every request and
    // shows nothing.
    if (ParticleEffectObj* fresh = InstantiatePack(particleID)) {
        fresh->SpawnParticle(worldPos);
    }
}

// --- The game's bursts ---

namespace {

Sprite Art(const char* path, int size) {
    return Sprite(path, {size, size});
}

/// A template of an effect made of the given bursts; the first is the main one, so it should
/// be the longest.
Engine::ObjectTemplate Effect(const char* name, std::vector<ParticleBurst> bursts) {
    // The bursts are copied into the factory, but the name is kept as a bare pointer, so it must
    // outlive the template; string literals do.
    return {name, [name, bursts](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
                auto& effect = o.AddComponent<ParticleEffectObj>();
                for (std::size_t i = 0; i < bursts.size(); ++i) {
                    Engine::SceneObject& child = o.CreateChild("Burst" + std::to_string(i));
                    // Filling the list here, in burst order, makes index 0 the first burst and
                    // leaves Initialize nothing to search for.
                    effect._particlesSystem.push_back(&child.AddComponent<Engine::ParticleSystem>(bursts[i]));
                }
                effect._mainParticleIdx = 0;
                return o;
            }};
}

ParticleBurst Pebbles(int count, const char* art) {
    ParticleBurst b;
    b.count = count;
    b.lifetime = {0.7f, 0.95f};
    b.speed = {2.5f, 4.2f};
    b.direction = {65.0f, 115.0f};
    b.gravity = 9.0f;
    b.startSize = {0.26f, 0.36f};
    b.endSizeFactor = 0.7f;
    b.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
    b.spin = {-200.0f, 200.0f};
    b.sprite = Art(art, 96);
    return b;
}

// Sparks fly out over the full circle and end in their own colour at zero alpha, so they fade
// without changing hue. The delay lets them start after the main burst.
ParticleBurst Sparks(int count, Color color, float delay = 0.0f) {
    ParticleBurst b;
    b.count = count;
    b.delay = delay;
    b.lifetime = {0.35f, 0.7f};
    b.speed = {1.5f, 3.5f};
    b.direction = {0.0f, 360.0f};
    b.gravity = 1.5f;
    b.drag = 1.5f;
    b.startSize = {0.16f, 0.28f};
    b.endSizeFactor = 0.2f;
    b.startColor = color;
    b.endColor = {color.r, color.g, color.b, 0.0f};
    b.spin = {-90.0f, 90.0f};
    b.sprite = Art("effects/spark.svg", 64);
    b.orderInLayer = 1;
    return b;
}

// The size is the upper end of the starting range: 0.9 gives puffs of 0.63 to 0.9. The end factor
// above 1 makes them grow while they fade.
ParticleBurst Dust(int count, Color color, float size) {
    ParticleBurst b;
    b.count = count;
    b.lifetime = {0.8f, 1.2f};
    b.speed = {0.6f, 1.6f};
    b.direction = {0.0f, 180.0f};
    b.spawnRadius = 0.5f;
    b.gravity = -0.4f;
    b.drag = 1.8f;
    b.startSize = {size * 0.7f, size};
    b.endSizeFactor = 1.7f;
    b.startColor = color;
    b.endColor = {color.r, color.g, color.b, 0.0f};
    b.spin = {-40.0f, 40.0f};
    b.sprite = Art("effects/puff.svg", 64);
    return b;
}

// The direction is a range of angles held in a Vec2, not a vector to fly along. A speedMax of 4
// gives speeds from 1.8 to 4.
ParticleBurst Drops(int count, Engine::Vec2 direction, float speedMax) {
    ParticleBurst b;
    b.count = count;
    b.lifetime = {0.6f, 0.9f};
    b.speed = {speedMax * 0.45f, speedMax};
    b.direction = direction;
    b.gravity = 9.0f;
    b.startSize = {0.12f, 0.2f};
    b.endSizeFactor = 0.6f;
    b.endColor = {1.0f, 1.0f, 1.0f, 0.3f};
    b.sprite = Art("effects/droplet.svg", 48);
    return b;
}

}  // namespace

std::vector<ParticleEffectSpawner::ParticleEffectTemplate> ParticleEffectSpawner::DefaultTemplates() {
    const Color gold{1.0f, 0.86f, 0.35f, 1.0f};
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color tan{0.86f, 0.76f, 0.6f, 0.9f};
    const Color grey{0.72f, 0.7f, 0.66f, 0.9f};

    // Leaves borrow the drift, drag and fade of Dust, then take their own picture, size, spin and
    // lifetime, so the size passed here is replaced below.
    ParticleBurst leaves = Dust(6, {0.9f, 1.0f, 0.85f, 0.8f}, 0.35f);
    leaves.sprite = Art("effects/leaf.svg", 48);
    leaves.startSize = {0.18f, 0.26f};
    leaves.endSizeFactor = 0.8f;
    leaves.spin = {-240.0f, 240.0f};
    leaves.lifetime = {0.6f, 0.85f};

    ParticleBurst rising = Sparks(22, gold);
    rising.direction = {70.0f, 110.0f};
    rising.speed = {2.0f, 4.5f};
    rising.gravity = -1.0f;
    rising.drag = 0.6f;
    rising.lifetime = {0.8f, 1.3f};

    ParticleBurst debris;
    debris.count = 14;
    debris.lifetime = {0.6f, 1.0f};
    debris.speed = {2.0f, 4.0f};
    debris.direction = {30.0f, 150.0f};
    debris.gravity = 10.0f;
    debris.startSize = {0.12f, 0.24f};
    debris.endSizeFactor = 0.8f;
    debris.endColor = {1.0f, 1.0f, 1.0f, 0.4f};
    debris.spin = {-360.0f, 360.0f};
    debris.sprite = Art("effects/debris.svg", 48);

    // Copied after debris is fully set up, so sand keeps its speed, direction, gravity and
    // picture; a later change to debris above carries over.
    ParticleBurst sand = debris;
    sand.count = 8;
    sand.startColor = {1.0f, 0.92f, 0.75f, 1.0f};
    sand.startSize = {0.08f, 0.14f};
    sand.lifetime = {0.5f, 0.8f};

    using Id = Particle_Effect_ID;
    // The first burst of each effect has the longest top lifetime, because its end hides the whole
    // object. In FrogSpawn the drops last up to 0.9, against 0.85 for the leaves and 0.1 + 0.7 =
    // 0.8 for the delayed sparks. Lengthening a later burst past the first would cut it off.
    return {
        {Id::PebblesCollected_1,
         Effect("PebblesCollected_1", {Pebbles(6, "ui/pebble.svg"), Sparks(8, white)})},
        {Id::PebblesCollected_2,
         Effect("PebblesCollected_2",
                {Pebbles(12, "ui/pebble.svg"), Pebbles(4, "ui/shiny_pebble.svg"), Sparks(14, gold)})},
        {Id::FrogSpawn,
         Effect("FrogSpawn", {Drops(14, {0.0f, 180.0f}, 2.6f), leaves, Sparks(6, white, 0.1f)})},
        {Id::ConstructionFinish, Effect("ConstructionFinish", {Dust(12, tan, 0.7f), Sparks(16, gold, 0.1f)})},
        {Id::BuildingUpgrade, Effect("BuildingUpgrade", {rising, Sparks(12, white, 0.15f)})},
        {Id::DestroyBuilding, Effect("DestroyBuilding", {Dust(16, grey, 0.9f), debris})},
        {Id::DestroyPond, Effect("DestroyPond", {Drops(20, {40.0f, 140.0f}, 4.0f), sand})},
    };
}

}  // namespace Mirewick
