#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace Mirewick {

/// One pooled particle burst (pebbles collected, a frog appearing, construction done…).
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
};

}  // namespace Mirewick
