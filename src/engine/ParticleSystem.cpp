/*
 * Simulates one burst of particles and mirrors it onto pooled child sprite renderers. `Play` arms
 * the delay or emits at once, `OnUpdate` counts the delay down and then moves and ages the
 * particles, and `Show` copies their state to the renderers. `_particles` and `_renderers` are
 * matched by index, and the renderer list may be the longer of the two.
 */
#include "engine/ParticleSystem.h"

#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace Engine {

namespace {
std::uint32_t FreshSeed() {
    std::random_device device;
    return device();
}
}  // namespace

ParticleSystem::ParticleSystem(ParticleBurst burst, std::uint32_t seed)
    : _burst(std::move(burst)), _rng(seed != 0 ? seed : FreshSeed()) {}

void ParticleSystem::SetBurst(ParticleBurst burst) {
    Stop();
    _burst = std::move(burst);
}

float ParticleSystem::Range(Vec2 r) {
    // The standard distribution needs its lower bound not to exceed the upper one. An empty or
    // reversed range gives its x and takes no number from the generator.
    if (r.y <= r.x) {
        return r.x;
    }
    return std::uniform_real_distribution<float>(r.x, r.y)(_rng);
}

int ParticleSystem::AliveCount() const {
    int n = 0;
    for (const Particle& p : _particles) {
        n += p.alive ? 1 : 0;
    }
    return n;
}

void ParticleSystem::Play() {
    Stop();
    _pending = true;
    _delayLeft = _burst.delay;
    if (_delayLeft <= 0.0f) {
        Emit();
    }
}

void ParticleSystem::Stop() {
    _pending = false;
    for (Particle& p : _particles) {
        p.alive = false;
    }
    Show();
}

void ParticleSystem::OnDisable() {
    _pending = false;
    for (Particle& p : _particles) {
        p.alive = false;
    }
}

void ParticleSystem::Emit() {
    _pending = false;
    const int count = std::max(0, _burst.count);
    _particles.assign(std::size_t(count), Particle{});
    // Renderers are made once and kept: pooled effects play again and again.
    while (int(_renderers.size()) < count) {
        SceneObject& child = Object().CreateChild("Particle");
        auto& r = child.AddComponent<SpriteRenderer>();
        r.SetVisible(false);
        _renderers.push_back(&r);
    }
    for (Particle& p : _particles) {
        // The order of the draws is part of the result: for a fixed seed, moving one changes the
        // particles that follow.
        const float angle = Range(_burst.direction) * float(std::numbers::pi) / 180.0f;
        const float speed = Range(_burst.speed);
        const float spawnAngle = Range({0.0f, 2.0f * float(std::numbers::pi)});
        // The square root spreads the particles evenly over the disc instead of crowding its
        // centre: a draw of 0.25 lands at half the radius, which encloses a quarter of the area.
        const float spawnDistance = _burst.spawnRadius * std::sqrt(Range({0.0f, 1.0f}));
        p.position = {std::cos(spawnAngle) * spawnDistance, std::sin(spawnAngle) * spawnDistance};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps `Show` from dividing by zero.
        p.life = std::max(0.01f, Range(_burst.lifetime));
        p.size = Range(_burst.startSize);
        p.rotation = Range({0.0f, 360.0f});
        p.spin = Range(_burst.spin);
        p.age = 0.0f;
        p.alive = true;
    }
    for (SpriteRenderer* r : _renderers) {
        r->SetSprite(_burst.sprite);
        r->SetSortingLayer(_burst.sortingLayer);
        r->SetOrderInLayer(_burst.orderInLayer);
    }
    Show();
}

void ParticleSystem::OnUpdate(float dt) {
    if (_pending) {
        _delayLeft -= dt;
        if (_delayLeft <= 0.0f) {
            Emit();
        }
        // New particles wait for the next update to age, so they are first drawn at age zero.
        return;
    }
    bool any = false;
    for (Particle& p : _particles) {
        if (!p.alive) {
            continue;
        }
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.velocity.y -= _burst.gravity * dt;
        if (_burst.drag > 0.0f) {
            // With drag 2 and dt 0.1 the factor is 0.8. The clamp makes a long frame stop the
            // particle instead of reversing it.
            p.velocity = p.velocity * std::max(0.0f, 1.0f - _burst.drag * dt);
        }
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        any = true;
    }
    // Also needed when none is alive, to hide the sprite of a particle that just died or was ended
    // by `OnDisable`.
    if (any || !_particles.empty()) {
        Show();
    }
}

void ParticleSystem::Show() {
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        SpriteRenderer* r = _renderers[i];
        if (i >= _particles.size() || !_particles[i].alive) {
            r->SetVisible(false);
            continue;
        }
        const Particle& p = _particles[i];
        const float t = Clamp(p.age / p.life, 0.0f, 1.0f);
        // Halfway through life, a factor of 0.4 gives 0.7 of the start size.
        const float size = p.size * Lerp(1.0f, _burst.endSizeFactor, t);
        const Color a = _burst.startColor;
        const Color b = _burst.endColor;
        r->SetVisible(true);
        r->SetSize({size, size});
        r->SetColor({Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)});
        r->Object().SetLocalPosition({p.position.x, p.position.y, 0.0f});
        r->Object().SetLocalRotation(p.rotation);
    }
}

}  // namespace Engine
