/*
 * Runs one pooled burst from start to finish. Initialize puts the object in the free state,
 * SpawnParticle moves it, marks it busy and starts the PlayParticles routine, and that routine
 * frees and hides it again once the main system has stopped. The isActiveAndPlay flag is what a
 * pool reads to tell free from busy, so it is set and cleared together with the visibility.
 */
#include "ui/ParticleEffectObj.h"

#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"

namespace Mirewick {

std::string ParticleEffectObj::NameOf(Particle_Effect_ID id) {
    switch (id) {
        case Particle_Effect_ID::None:
            return "None";
        case Particle_Effect_ID::PebblesCollected_1:
            return "PebblesCollected_1";
        case Particle_Effect_ID::PebblesCollected_2:
            return "PebblesCollected_2";
        case Particle_Effect_ID::FrogSpawn:
            return "FrogSpawn";
        case Particle_Effect_ID::ConstructionFinish:
            return "ConstructionFinish";
        case Particle_Effect_ID::BuildingUpgrade:
            return "BuildingUpgrade";
        case Particle_Effect_ID::DestroyBuilding:
            return "DestroyBuilding";
        case Particle_Effect_ID::DestroyPond:
            return "DestroyPond";
    }
    // Reached for a value without an enumerator: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(id));
}

void ParticleEffectObj::Initialize() {
    // A list filled beforehand is kept as it is, with its order, which _mainParticleIdx counts on.
    if (_particlesSystem.empty()) {
        Object().GetComponentsInChildren<Engine::ParticleSystem>(_particlesSystem, true);
    }
    isActiveAndPlay = false;
    SetActive(false);
}

void ParticleEffectObj::SetActive(bool state) {
    Object().SetActive(state);
}

bool ParticleEffectObj::MainIsPlaying() const {
    // A main index outside the systems has nothing to wait for: the effect ends at once.
    if (_mainParticleIdx < 0 || std::size_t(_mainParticleIdx) >= _particlesSystem.size()) {
        return false;
    }
    const Engine::ParticleSystem* main = _particlesSystem[std::size_t(_mainParticleIdx)];
    // A null main system also counts as finished.
    return main && main->IsPlaying();
}

void ParticleEffectObj::SpawnParticle(Engine::Vec2 worldPos) {
    Object().SetWorldPosition({worldPos.x, worldPos.y, 0.0f});
    isActiveAndPlay = true;
    SetActive(true);
    StartRoutine(PlayParticles());
}

Engine::Routine ParticleEffectObj::PlayParticles() {
    for (Engine::ParticleSystem* system : _particlesSystem) {
        if (system) {
            system->Play();
        }
    }
    // The systems get the rest of this frame before the main one is first asked whether it plays.
    co_await waitEndOfFrame;
    co_await waitWhileMainPlays;
    isActiveAndPlay = false;
    SetActive(false);
}

}  // namespace Mirewick
