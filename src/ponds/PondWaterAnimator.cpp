/*
 * Drives a tint pulse over the water layer and a fixed pool of ring sprites that are moved about
 * instead of being made anew. OnCreate builds the rings hidden; OnUpdate ages them and hands one
 * whose life has run out to Respawn for a new cell. Both callbacks return early without a layer,
 * which lets Respawn use it unchecked.
 */
#include "ponds/PondWaterAnimator.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"

namespace Mirewick::World {

void PondWaterAnimator::OnCreate() {
    if (!_water) {
        return;
    }
    // Starting ages are 2.8, 2.1, 1.4 and 0.7 seconds, so the first ring opens on the first update
    // and the others follow about 0.7 seconds apart.
    for (int i = 0; i < RIPPLE_COUNT; ++i) {
        Engine::SceneObject& ring = _water->Object().CreateChild("PondRipple");
        auto& sprite = ring.AddComponent<Engine::SpriteRenderer>(Engine::Sprite(RIPPLE_SPRITE, {64, 32}));
        sprite.SetSortingLayer(_water->SortingLayerName());
        sprite.SetOrderInLayer(_water->OrderInLayer() + 1);
        sprite.SetVisible(false);
        // Staggered, so the rings take turns instead of opening together.
        _ripples.push_back({&sprite, RIPPLE_LIFE * (1.0f - float(i) / float(RIPPLE_COUNT)), {}});
    }
}

int PondWaterAnimator::VisibleRipples() const {
    int shown = 0;
    for (const Ripple& r : _ripples) {
        shown += r.sprite->IsVisible() ? 1 : 0;
    }
    return shown;
}

void PondWaterAnimator::Respawn(Ripple& ripple) {
    ripple.age = 0.0f;
    const Engine::TileLayer::CellMap& cells = _water->Cells();
    if (cells.empty()) {
        // The age is already reset, so a ring without water looks again one life later, not on the
        // next frame.
        ripple.sprite->SetVisible(false);
        return;
    }
    auto at = cells.begin();
    // The upper bound is inclusive, hence size - 1, which would wrap round without the empty check
    // above.
    std::advance(at, std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(_random));
    ripple.cell = at->first;
    const Engine::Vec3 centre = _water->CellToWorld(at->first);
    std::uniform_real_distribution<float> jitter(-0.22f, 0.22f);
    ripple.sprite->Object().SetWorldPosition(
        {centre.x + jitter(_random), centre.y + jitter(_random), centre.z});
    ripple.sprite->SetVisible(true);
}

void PondWaterAnimator::OnUpdate(float dt) {
    if (!_water) {
        return;
    }
    _time = std::fmod(_time + dt, PULSE_PERIOD);
    // A breath: full light, a touch darker and bluer, back again.
    const float breath = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * _time / PULSE_PERIOD);
    const float dim = 1.0f - PULSE_DEPTH * breath;
    // At mid-breath, 2.5 seconds in, the tint is (0.93, 0.958, 1): blue stays full while red drops
    // furthest.
    _water->SetColor({dim, dim + PULSE_DEPTH * 0.4f * breath, 1.0f, 1.0f});

    for (Ripple& ripple : _ripples) {
        ripple.age += dt;
        if (ripple.age >= RIPPLE_LIFE) {
            Respawn(ripple);
        } else if (ripple.sprite->IsVisible() && !_water->HasTile(ripple.cell)) {
            // The age runs on, so the ring stays hidden until its life ends and Respawn picks
            // another cell.
            ripple.sprite->SetVisible(false);
        }
        // Respawn has reset any expired age, so t stays below 1 and the alpha below cannot turn
        // negative.
        const float t = ripple.age / RIPPLE_LIFE;
        const float scale = 0.55f + 0.6f * t;
        ripple.sprite->Object().SetLocalScale({scale, scale, 1.0f});
        // Fades in quickly, out slowly.
        const float alpha = t < 0.15f ? t / 0.15f : (1.0f - t) / 0.85f;
        ripple.sprite->SetColor({1.0f, 1.0f, 1.0f, 0.75f * alpha});
    }
}

}  // namespace Mirewick::World
