// The renderer works from the scene's lists of renderers and cameras and from kept placements;
// what it draws, and in which order, is what a walk over the whole tree would give.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/Camera2D.h"
#include "engine/Renderer.h"
#include "engine/RuleTile.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"

using namespace Engine;

namespace {

struct ListsFixture : ::testing::Test {
    Scene scene;
    NullRenderer renderer;
    Camera2D& camera = scene.CreateObject("camera").AddComponent<Camera2D>(5.0f);

    void SetUp() override { renderer.SetRecording(true); }

    SpriteRenderer& Add(SceneObject& o, const std::string& path) {
        auto& r = o.AddComponent<SpriteRenderer>(Sprite(path));
        r.SetSortingLayer("Grid");
        return r;
    }

    std::vector<std::string> Drawn() {
        RenderScene(scene, renderer);
        std::vector<std::string> out;
        for (const auto& d : renderer.RecordedDraws()) {
            out.push_back(d.path);
        }
        return out;
    }
};

}  // namespace

TEST_F(ListsFixture, TiesFollowTheTreeDepthFirstWhateverTheOrderOfEnabling) {
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    SceneObject& a1 = a.CreateChild("a1");
    SceneObject& a2 = a.CreateChild("a2");
    Add(b, "b");
    Add(a2, "a2");
    Add(a1, "a1");
    Add(a, "a-first");
    Add(a, "a-second");
    Add(a1.CreateChild("a1x"), "a1x");
    // Enabled last, listed last: still drawn in its place in the tree.
    SpriteRenderer& late = Add(a2, "a2-second");
    late.SetEnabled(false);
    late.SetEnabled(true);
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"a-first", "a-second", "a1", "a1x", "a2", "a2-second", "b"}));

    a2.SetSiblingIndex(0);
    b.SetParent(&a1);
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"a-first", "a-second", "a2", "a2-second", "a1", "a1x", "b"}));
    a.SetActive(false);
    EXPECT_EQ(Drawn(), std::vector<std::string>{});
    a.SetActive(true);
    EXPECT_EQ(Drawn().size(), 7u);
}

TEST_F(ListsFixture, KeptPlacementsFollowMovesAboveAndChangesOfTheRenderer) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    SpriteRenderer& r = Add(child, "frog");
    auto center = [&] {
        RenderScene(scene, renderer);
        return renderer.RecordedDraws().empty() ? Vec2{-99, -99} : renderer.RecordedDraws()[0].center;
    };
    EXPECT_EQ(center(), (Vec2{0, 0}));
    parent.SetLocalPosition({1, 2});
    EXPECT_EQ(center(), (Vec2{1, 2}));
    parent.SetLocalScale({2, 2, 1});
    child.SetLocalPosition({1, 0});
    EXPECT_EQ(center(), (Vec2{3, 2}));
    r.SetOffset({0, 0.5f});
    EXPECT_EQ(center(), (Vec2{3, 3}));
    Sprite pivoted("frog");
    pivoted.pivot = {0.5f, 0.0f};  // feet on the position: the picture rises half its height
    r.SetSprite(pivoted);
    EXPECT_EQ(center(), (Vec2{3, 4}));
    parent.SetLocalPosition({40, 0});  // out of view now
    EXPECT_EQ(center(), (Vec2{-99, -99}));
}

TEST_F(ListsFixture, TheCameraIsTheDeepestThenTheFirstInTheTree) {
    auto& second = scene.CreateObject("second").AddComponent<Camera2D>(2.0f);
    EXPECT_EQ(FindActiveCamera(scene), &camera);
    second.Object().SetSiblingIndex(0);
    EXPECT_EQ(FindActiveCamera(scene), &second);
    camera.SetDepth(3);
    EXPECT_EQ(FindActiveCamera(scene), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(FindActiveCamera(scene), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(FindActiveCamera(scene), nullptr);
}

// Tile cells are looked up around the view rather than all walked; for any view and any turn,
// scale or mirror of the layer, the cells drawn are exactly those whose box overlaps the view.
TEST_F(ListsFixture, TileCullingDrawsExactlyTheCellsOverlappingTheView) {
    RuleTile water = RuleTile::FromMaskSet("clear", "ponds/clear");
    SceneObject& holder = scene.CreateObject("holder");
    auto& layer = holder.CreateChild("ponds").AddComponent<TileLayer>(Vec2{1.0f, 0.75f}, Vec2{-3.0f, 2.0f});
    for (int x = -40; x < 40; ++x) {
        for (int y = -40; y < 40; ++y) {
            if ((x * 7 + y * 3) % 5 != 0) {  // gaps, so that rows are not all full
                layer.SetTile({x, y}, &water);
            }
        }
    }
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 90; ++round) {
        if (round == 60) {
            layer.SetCellSize({0.5f, 4.0f});
        }
        camera.Object().SetLocalPosition({unit(rng) * 30.0f, unit(rng) * 30.0f, -10.0f});
        camera.SetOrthographicSize(1.0f + 10.0f * std::abs(unit(rng)));
        // Long thin cells turned near 45 degrees reach farthest beyond their own column and row.
        holder.SetLocalRotation(round >= 60      ? 45.0f + unit(rng) * 10.0f
                                : round % 3 == 0 ? unit(rng) * 180.0f
                                                 : 0.0f);
        holder.SetLocalScale({round % 4 == 1 ? -1.5f : 1.2f, round % 5 == 2 ? -0.8f : 1.0f, 1.0f});
        holder.SetLocalPosition({unit(rng) * 5.0f, unit(rng) * 5.0f});

        // The exact test, over every cell.
        const Rect view = CameraView::Of(camera).WorldView();
        const Vec3 scale = holder.WorldScale();
        const Vec2 half = RotatedHalfExtents(
            {std::abs(layer.CellSize().x * scale.x), std::abs(layer.CellSize().y * scale.y)},
            holder.WorldRotation());
        std::size_t expected = 0;
        for (const auto& [cell, c] : layer.Cells()) {
            const Vec2 p = layer.CellToWorld(cell).XY();
            if (p.x + half.x >= view.x && p.x - half.x <= view.x + view.w && p.y + half.y >= view.y &&
                p.y - half.y <= view.y + view.h) {
                ++expected;
            }
        }
        const RenderStats stats = RenderScene(scene, renderer);
        // Every cell drawn has one picture here (no inner corners are involved in the count).
        std::size_t cellsDrawn = stats.tiles;
        for (const auto& d : renderer.RecordedDraws()) {
            cellsDrawn -= d.path.find("inner") != std::string::npos ? 1 : 0;
        }
        ASSERT_EQ(cellsDrawn, expected) << "round " << round;
        ASSERT_EQ(stats.culled, layer.TileCount() - expected) << "round " << round;
    }
}
