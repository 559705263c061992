/*
 * Steps a scene with a water tile layer and checks the two effects its animator adds: the tint
 * that pulses over the whole layer and the ripple rings that show on pond tiles. Time passes only
 * through the fixture's Run or a direct scene step, so the tests do not depend on the real clock.
 */
#include "ponds/PondWaterAnimator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"

using Mirewick::World::PondWaterAnimator;

namespace {

struct WaterFixture : ::testing::Test {
    Engine::Scene scene;
    // Members are initialised in this order: the layer needs the scene, and the animator needs the
    // layer.
    Engine::TileLayer& water = scene.CreateObject("Tiles").AddComponent<Engine::TileLayer>();
    PondWaterAnimator& animator = water.Object().AddComponent<PondWaterAnimator>(&water);
    Engine::RuleTile tile = Engine::RuleTile::FromMaskSet("clear", "ponds/clear");

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            scene.Step(1.0f / 60.0f);
        }
    }
    // Hidden rings are collected too, which is why their number can be compared with RIPPLE_COUNT
    // whatever is showing.
    std::vector<Engine::SpriteRenderer*> Rings() {
        std::vector<Engine::SpriteRenderer*> rings;
        for (const auto& child : water.Object().Children()) {
            if (auto* sprite = child->GetComponent<Engine::SpriteRenderer>()) {
                rings.push_back(sprite);
            }
        }
        return rings;
    }
};

}  // namespace

TEST_F(WaterFixture, WithoutWaterNothingShowsAndTheLayerStillBreathes) {
    Run(1.0f);
    EXPECT_EQ(animator.VisibleRipples(), 0);
    EXPECT_LT(water.GetColor().r, 1.0f);
    // Together with the first second this makes one full pulse.
    Run(PondWaterAnimator::PULSE_PERIOD - 1.0f);
    EXPECT_NEAR(water.GetColor().r, 1.0f, 0.01f) << "a breath later the tint is back";
}

TEST_F(WaterFixture, RingsOpenOnPondTilesOnlyOverTheWaterAndGoWithTheirTile) {
    water.SetTile({3, 3}, &tile);
    Run(PondWaterAnimator::RIPPLE_LIFE * 1.5f);
    ASSERT_EQ(Rings().size(), std::size_t(PondWaterAnimator::RIPPLE_COUNT));
    EXPECT_GT(animator.VisibleRipples(), 0);
    const Engine::Vec3 centre = water.CellToWorld({3, 3});
    for (Engine::SpriteRenderer* ring : Rings()) {
        EXPECT_EQ(ring->SortingLayerName(), water.SortingLayerName());
        EXPECT_GT(ring->OrderInLayer(), water.OrderInLayer());
        if (ring->IsVisible()) {
            const Engine::Vec3 at = ring->Object().WorldPosition();
            EXPECT_LT(std::abs(at.x - centre.x), 0.5f);
            EXPECT_LT(std::abs(at.y - centre.y), 0.5f);
        }
    }
    water.ClearTile({3, 3});
    // Rings react to a cleared tile on the next step, not inside ClearTile.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(animator.VisibleRipples(), 0);
}
