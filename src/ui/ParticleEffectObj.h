#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {
class ParticleSystem;
}

namespace Mirewick {

/// One pooled particle burst (pebbles collected, a frog appearing, construction done…).
/// `SpawnParticle` shows it at a world position and plays all its particle systems; when the
/// main one has finished, it hides itself and is free again.
class ParticleEffectObj : public Engine::Component {
public:
    enum class Particle_Effect_ID : std::int32_t {
        None = 0,
        PebblesCollected_1 = 1,
        PebblesCollected_2 = 2,
        FrogSpawn = 3,
        ConstructionFinish = 4,
        BuildingUpgrade = 5,
        DestroyBuilding = 6,
        DestroyPond = 7,
    };

    /// The enumerator's name ("FrogSpawn"), or its number for a value without one.
    static std::string NameOf(Particle_Effect_ID id);

    std::vector<Engine::ParticleSystem*> _particlesSystem;
    /// The system whose end ends the effect.
    int _mainParticleIdx = 0;
    Particle_Effect_ID _particleID = Particle_Effect_ID::None;

    Particle_Effect_ID ParticleID() const { return _particleID; }
    bool IsActiveAndPlay() const { return isActiveAndPlay; }

    /// Hidden and not playing; takes the particle systems under the object when none are set.
    void Initialize();
    void SetActive(bool state);
    void SpawnParticle(Engine::Vec2 worldPos);

private:
    Engine::Routine PlayParticles();
    bool MainIsPlaying() const;

    bool isActiveAndPlay = false;
    Engine::WaitEndOfFrame waitEndOfFrame;
    Engine::WaitWhile waitWhileMainPlays{[this] { return MainIsPlaying(); }};
};

}  // namespace Mirewick
