#pragma once

#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/ObjectTemplate.h"
#include "ui/ParticleEffectObj.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// The pool of particle bursts. When the game is ready it makes a block of
/// `INITIALIZE_POOL_SIZE` effects per template; a burst takes the first free effect of its ID
/// and, when all of them are busy, a new block is made for that ID. Nothing is destroyed.
class ParticleEffectSpawner : public Engine::Component {
public:
    using Particle_Effect_ID = ParticleEffectObj::Particle_Effect_ID;

    static constexpr const char* ERROR_MESSAGE = "Not Found Particle Effect ID: ";
    static constexpr int INITIALIZE_POOL_SIZE = 20;

    /// An effect template and the ID of the effect it makes.
    struct ParticleEffectTemplate {
        Particle_Effect_ID id = Particle_Effect_ID::None;
        Engine::ObjectTemplate objectTemplate;
    };

    /// One per ID; `DefaultTemplates()` when left empty.
    std::vector<ParticleEffectTemplate> particleEffectTemplates;
    /// Where effects are made; this object when null.
    Engine::SceneObject* poolParent = nullptr;
    std::vector<ParticleEffectObj*> pool;

    /// Makes the first blocks and follows `SpawnParticleEffect`.
    void Initialize();
    /// Makes a block of effects of this ID; the last one made, or null (and an error) when no
    /// template has the ID.
    ParticleEffectObj* InstantiatePack(Particle_Effect_ID particleID);
    void SpawnParticle(Engine::Vec2 worldPos, Particle_Effect_ID particleID);

    /// The game's bursts, IDs 1 to 7.
    static std::vector<ParticleEffectTemplate> DefaultTemplates();

protected:
    void OnCreate() override;

private:
    Engine::Subscription _gameReady;
    Engine::Subscription _spawn;
    bool _initialized = false;
};

}  // namespace Mirewick
