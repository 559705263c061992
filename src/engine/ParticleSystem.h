#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {

class SpriteRenderer;

/// How one burst of particles looks and moves. Ranges are (min, max), drawn uniformly per
/// particle. Directions are degrees counter-clockwise from the +x axis (90 is straight up);
/// distances are world units.
struct ParticleBurst {
    int count = 12;
    /// Seconds after `Play` before the particles appear.
    float delay = 0.0f;
    Vec2 lifetime{0.6f, 1.0f};
    Vec2 speed{1.5f, 3.0f};
    Vec2 direction{60.0f, 120.0f};
    /// Particles start anywhere within this distance of the system's position.
    float spawnRadius = 0.0f;
    /// Downward pull in units per second squared (negative floats upward).
    float gravity = 4.0f;
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    Vec2 startSize{0.2f, 0.3f};
    /// Size at the end of life as a fraction of the start size.
    float endSizeFactor = 0.4f;
    /// Colour at birth and at death; the alpha fades between them.
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Turning speed in degrees per second.
    Vec2 spin{0.0f, 0.0f};
    Sprite sprite;
    std::string sortingLayer = "Effects";
    int orderInLayer = 0;
};

/// A one-shot burst of sprites: `Play` emits `count` particles (after the delay) that fly, fall,
/// shrink and fade, each drawn by a sprite renderer on a child object made on first play and
/// reused after. It plays until the last particle is gone.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec2 position{};  // relative to the system's object
        Vec2 velocity{};
        float age = 0.0f;
        float life = 1.0f;
        float size = 0.2f;
        float rotation = 0.0f;
        float spin = 0.0f;
        bool alive = false;
    };

    /// `seed` 0 picks a fresh seed for this system.
    explicit ParticleSystem(ParticleBurst burst = {}, std::uint32_t seed = 0);

    const ParticleBurst& Burst() const { return _burst; }
    void SetBurst(ParticleBurst burst);

    /// Starts a burst (a burst still running is cut short).
    void Play();
    /// Ends the burst at once.
    void Stop();
    /// Waiting to emit, or with particles alive.
    bool IsPlaying() const { return _pending || AliveCount() > 0; }
    int AliveCount() const;
    const std::vector<Particle>& Particles() const { return _particles; }

protected:
    void OnUpdate(float dt) override;
    /// Ends the burst without touching the particle objects (they may be going away too); the
    /// next update hides them.
    void OnDisable() override;

private:
    float Range(Vec2 r);
    void Emit();
    void Show();

    ParticleBurst _burst;
    std::mt19937 _rng;
    std::vector<Particle> _particles;
    std::vector<SpriteRenderer*> _renderers;
    bool _pending = false;
    float _delayLeft = 0.0f;
};

}  // namespace Engine
