#pragma once

#include <cstdint>
#include <vector>

#include "world/MapBuilding.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick::World {

/// The open-air theatre: while frogs visit it, the audience of its current level sits in front
/// of the stage — shown when the first visitor comes in, hidden when the last one leaves. A
/// level without an audience shows none.
class BuildingOpenTheater : public MapBuilding {
public:
    /// The audience of one level, authored on the theatre's template.
    struct OpenTheaterFrogSprite {
        std::int32_t LevelBuilding = 0;
        std::vector<Engine::SpriteRenderer*> FrogSprites;
    };

    BuildingOpenTheater() = default;

    /// Called once by the object template; every figure starts hidden.
    void SetAudience(std::vector<OpenTheaterFrogSprite> frogSpritesPerLevel);
    const std::vector<OpenTheaterFrogSprite>& Audience() const { return frogSpritesPerLevel; }

    void OnFrogVisit(int count, bool isActive) override;
    void DeactiveSceneObject() override;

private:
    std::vector<OpenTheaterFrogSprite> frogSpritesPerLevel;
};

}  // namespace Mirewick::World
