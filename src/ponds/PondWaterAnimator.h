#pragma once

#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class SpriteRenderer;
class TileLayer;
}  // namespace Engine

namespace Mirewick::World {

/// Keeps pond water gently alive: the whole water layer breathes with a slow shift of tint, and
/// a few rings open and fade on random pond tiles, one after another.
///
/// It is cheap on purpose: one colour change of the tile layer and a handful of sprites per
/// frame, whatever the size of the ponds. The rings are children of the layer's object on its
/// sorting layer, drawn just over the water.
class PondWaterAnimator : public Engine::Component {
public:
    /// Seconds of one breath of the water's tint.
    static constexpr float PULSE_PERIOD = 5.0f;
    /// How far the tint dims at the bottom of a breath.
    static constexpr float PULSE_DEPTH = 0.07f;
    static constexpr int RIPPLE_COUNT = 4;
    /// Seconds a ring takes to open and fade.
    static constexpr float RIPPLE_LIFE = 2.8f;
    static constexpr const char* RIPPLE_SPRITE = "ponds/ripple.svg";

    explicit PondWaterAnimator(Engine::TileLayer* water) : _water(water) {}

    float Time() const { return _time; }
    /// Rings shown now.
    int VisibleRipples() const;

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;

private:
    struct Ripple {
        Engine::SpriteRenderer* sprite = nullptr;
        float age = 0.0f;
        /// The tile it opens on; a ring whose water is taken away goes with it.
        Engine::Vec2Int cell;
    };
    /// Moves a ring to a random pond tile, or hides it while there is no water.
    void Respawn(Ripple& ripple);

    Engine::TileLayer* _water = nullptr;
    std::vector<Ripple> _ripples;
    float _time = 0.0f;
    std::mt19937 _random{20240601u};
};

}  // namespace Mirewick::World
