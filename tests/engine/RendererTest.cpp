#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/Camera2D.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/RuleTile.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"

using namespace Engine;

namespace {

// Members are built in declaration order, so the scene must stay above the camera reference, whose
// initializer creates an object in it. The camera is also the first object in the tree, which the
// tie between cameras further down relies on.
struct RenderFixture : ::testing::Test {
    Scene scene;
    NullRenderer renderer;
    Camera2D& camera = scene.CreateObject("camera").AddComponent<Camera2D>(5.0f);

    // Recording has to be on before the first render, or the draws the tests read back would not
    // be there. The camera is moved back along z only, so the view stays centred on x 0, y 0.
    void SetUp() override {
        camera.Object().SetLocalPosition({0, 0, -10});
        renderer.SetRecording(true);
    }

    // The path doubles as the object's name, and the position is local, so it is relative to the
    // parent when one is given. With the defaults, sprites share layer and order, leaving height
    // and then tree order to decide.
    SpriteRenderer& Add(const std::string& path, Vec3 position, const std::string& layer = "Grid",
                        int order = 0, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(path, parent);
        o.SetLocalPosition(position);
        auto& r = o.AddComponent<SpriteRenderer>(Sprite(path));
        r.SetSortingLayer(layer);
        r.SetOrderInLayer(order);
        return r;
    }

    /// One more sprite on an existing object.
    SpriteRenderer& AddTo(SceneObject& o, const std::string& path) {
        auto& r = o.AddComponent<SpriteRenderer>(Sprite(path));
        r.SetSortingLayer("Grid");
        return r;
    }

    // Renders a new frame on each call and returns its pictures from back to front. The records of
    // that frame stay readable afterwards, so a test can go on to check centres or sizes.
    std::vector<std::string> DrawnPaths() {
        RenderScene(scene, renderer);
        std::vector<std::string> out;
        for (const auto& d : renderer.RecordedDraws()) {
            out.push_back(d.path);
        }
        return out;
    }
};

}  // namespace

// Layer outranks order, and order outranks height. "ground" comes first although it stands low,
// "ordered" leads Grid through its -1 despite y -4, and the remaining two go from y 2 to y -2, so
// that the lower one covers the higher.
TEST_F(RenderFixture, SortsByLayerThenOrderThenHeight) {
    Add("ui", {0, 0, 0}, "UI");
    Add("low", {0, -2, 0}, "Grid");
    Add("high", {0, 2, 0}, "Grid");
    Add("ground", {0, -3, 0}, "Ground");
    Add("ordered", {0, -4, 0}, "Grid", -1);  // lowest on screen, but ordered behind
    Add("editing", {0, 4, 0}, "Editing");
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"ground", "ordered", "high", "low", "editing", "ui"}));
}

// The three differ only in x, which is no sort key, so the order of creation under the root
// decides. Sorting by x would give second, third, first.
TEST_F(RenderFixture, EqualKeysKeepTheSceneTreeOrder) {
    Add("first", {1, 0, 0});
    Add("second", {-1, 0, 0});
    Add("third", {0, 0, 0});
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"first", "second", "third"}));
}

// "tall" sorts at y 0 while its picture is centred at y 3. Sorting by the picture would put it
// before "behind" at y 1, and the expected order would flip.
TEST_F(RenderFixture, SortsAtTheObjectPositionNotTheOffsetPicture) {
    auto& tall = Add("tall", {0, 0, 0});
    tall.SetOffset({0, 3});  // picture drawn high, feet at y 0
    Add("behind", {0, 1, 0});
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"behind", "tall"}));
    EXPECT_NEAR(renderer.RecordedDraws()[1].center.y, 3.0f, 1e-5f);
}

// Only "far away" counts as culled. The hidden, disabled and inactive sprites appear in neither
// count, so six sprites give 2 drawn and 1 culled.
TEST_F(RenderFixture, SkipsHiddenDisabledInactiveAndOffScreenSprites) {
    Add("hidden", {0, 0, 0}).SetVisible(false);
    Add("disabled", {0, 0, 0}).SetEnabled(false);
    SceneObject& parent = scene.CreateObject("closed panel");
    Add("inactive child", {0, 0, 0}, "Grid", 0, &parent);
    parent.SetActive(false);
    Add("far away", {100, 0, 0});
    // The view reaches x 2.8125, and the left edge of this one unit wide picture lies at 3.3025 -
    // 0.5 = 2.8025, just inside.
    Add("edge", {2.8125f + 0.49f, 0, 0});  // half a unit wide: still touches the view
    Add("shown", {0, 0, 0});
    const RenderStats stats = RenderScene(scene, renderer);
    EXPECT_EQ(stats.sprites, 2u);
    EXPECT_EQ(stats.culled, 1u);
    EXPECT_EQ(renderer.DrawCallsLastFrame(), 2u);
}

TEST_F(RenderFixture, SpriteSizeFollowsScaleAndExplicitSize) {
    SceneObject& parent = scene.CreateObject("parent");
    // The negative y scale mirrors the picture, yet the recorded size must stay positive: 0.5 × -1
    // is expected as 0.5.
    parent.SetLocalScale({2, -1, 1});
    auto& r = Add("bar", {0, 0, 0}, "UI", 0, &parent);
    r.SetSprite(Sprite("bar", {256, 64}));
    RenderScene(scene, renderer);
    ASSERT_EQ(renderer.RecordedDraws().size(), 1u);
    EXPECT_EQ(renderer.RecordedDraws()[0].size, (Vec2{4, 0.5f}));  // 2 × 0.5 units, scaled
    // The explicit size replaces the 2 × 0.5 units of the picture but is still multiplied by the
    // parent's scale: 3 × 2 = 6 wide and 1 high.
    r.SetSize({3, 1});
    r.SetDrawMode(SpriteDrawMode::Sliced);
    RenderScene(scene, renderer);
    EXPECT_EQ(renderer.RecordedDraws()[0].size, (Vec2{6, 1}));
}

// The greater depth wins while its object is active. Switching that object off must hand the view
// back to the fixture's camera on the next render, seen as the size going from 1 to 5.
TEST_F(RenderFixture, DrawsThroughTheDeepestActiveCamera) {
    auto& other = scene.CreateObject("close-up").AddComponent<Camera2D>(1.0f);
    other.SetDepth(1);
    RenderScene(scene, renderer);
    EXPECT_FLOAT_EQ(renderer.LastView().orthographicSize, 1.0f);
    other.Object().SetActive(false);
    RenderScene(scene, renderer);
    EXPECT_FLOAT_EQ(renderer.LastView().orthographicSize, 5.0f);
    EXPECT_EQ(FindActiveCamera(scene), &camera);
}

// The single draw call is the overlay's own rectangle. The sprite adds none, since there is no
// view to draw it through, but the overlay event is still raised.
TEST_F(RenderFixture, WithoutACameraOnlyOverlaysDraw) {
    camera.Object().SetActive(false);
    Add("world", {0, 0, 0});
    int overlays = 0;
    auto sub = renderer.OnDrawOverlay.Subscribe([&](Renderer& r) {
        ++overlays;
        r.FillScreenRect({0, 0, 10, 10}, Color::White());
    });
    const RenderStats stats = RenderScene(scene, renderer);
    EXPECT_FALSE(stats.hadCamera);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(renderer.DrawCallsLastFrame(), 1u);
}

TEST_F(RenderFixture, TileLayerDrawsCellsTopRowFirstWithCornerOverlays) {
    RuleTile water = RuleTile::FromMaskSet("clear", "ponds/clear");
    auto& layer = scene.CreateObject("ponds").AddComponent<TileLayer>();
    // An L: (0,0), (1,0), (0,1) -> one inner corner on (0,0).
    layer.SetTile({0, 0}, &water);
    // The number in a picture's name adds up the filled neighbours: 1 above, 2 right, 4 below, 8
    // left. So (0,0) has 1 + 2 = 3, (1,0) has 8 and (0,1) has 4. The corner picture appears
    // because the cells above and to the right of (0,0) are filled while the diagonal (1,1) is
    // empty.
    layer.SetTile({1, 0}, &water);
    layer.SetTile({0, 1}, &water);
    layer.SetTile({40, 40}, &water);  // off screen
    const RenderStats stats = RenderScene(scene, renderer);
    // Counts pictures, not cells: three visible cells plus one corner overlay. The culled count is
    // in cells.
    EXPECT_EQ(stats.tiles, 4u);
    EXPECT_EQ(stats.culled, 1u);
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"ponds/clear_mask_4.svg", "ponds/clear_mask_3.svg",
                                                      "ponds/clear_inner_ne.svg", "ponds/clear_mask_8.svg"}));
}

TEST_F(RenderFixture, TileLayerSortsAsOneUnitAmongSprites) {
    RuleTile water = RuleTile::FromMaskSet("clear", "ponds/clear");
    auto& layer = scene.CreateObject("ponds").AddComponent<TileLayer>();
    layer.SetSortingLayer("Grid");
    // The cell lies three rows up, but the layer's own y of 0 places it between the frog at 1 and
    // the bush at -1.
    layer.SetTile({0, 3}, &water);
    Add("frog", {0, 1, 0});  // above the layer's own position (0) on screen: behind it
    Add("bush", {0, -1, 0});
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"frog", "ponds/clear_mask_0.svg", "bush"}));
}

// Five grass sprites share one texture and the path has its own, hence 2 loads. Draw calls are not
// merged: 6 sprites over 3 frames make 18.
TEST_F(RenderFixture, EachPictureIsLoadedOncePerSize) {
    for (int i = 0; i < 5; ++i) {
        Add("ground/grass_0.svg", {float(i) * 0.5f, 0, 0});
    }
    Add("ground/path.svg", {0, 1, 0});
    for (int frame = 0; frame < 3; ++frame) {
        RenderScene(scene, renderer);
    }
    EXPECT_EQ(renderer.Textures().LoadCount(), 2u);
    EXPECT_EQ(renderer.TotalDrawCalls(), 18u);
    EXPECT_EQ(renderer.FramesDrawn(), 3u);
}

// The renderer works from the scene's lists of renderers and cameras and from kept placements;
// what it draws, and in which order, is what a walk over the whole tree would give.

TEST_F(RenderFixture, TiesFollowTheTreeDepthFirstWhateverTheOrderOfEnabling) {
    // These renderers share layer, order and height, so only the tree can order them. They are
    // added in a different order from the tree's, so drawing in order of registration would fail
    // the first check.
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    SceneObject& a1 = a.CreateChild("a1");
    SceneObject& a2 = a.CreateChild("a2");
    AddTo(b, "b");
    AddTo(a2, "a2");
    AddTo(a1, "a1");
    AddTo(a, "a-first");
    AddTo(a, "a-second");
    AddTo(a1.CreateChild("a1x"), "a1x");
    // Enabled last, listed last: still drawn in its place in the tree.
    SpriteRenderer& late = AddTo(a2, "a2-second");
    late.SetEnabled(false);
    late.SetEnabled(true);
    EXPECT_EQ(DrawnPaths(),
              (std::vector<std::string>{"a-first", "a-second", "a1", "a1x", "a2", "a2-second", "b"}));

    // Both edits change the tree without touching a renderer, so the kept order has to be renewed.
    // a2 now precedes a1 with its second sprite, and b, moved under a1, follows a1x.
    a2.SetSiblingIndex(0);
    b.SetParent(&a1);
    EXPECT_EQ(DrawnPaths(),
              (std::vector<std::string>{"a-first", "a-second", "a2", "a2-second", "a1", "a1x", "b"}));
    // b now hangs below a as well, so switching off this one object empties the frame, and
    // switching it on brings back the 7 sprites.
    a.SetActive(false);
    EXPECT_EQ(DrawnPaths(), std::vector<std::string>{});
    a.SetActive(true);
    EXPECT_EQ(DrawnPaths().size(), 7u);
}

TEST_F(RenderFixture, KeptPlacementsFollowMovesAboveAndChangesOfTheRenderer) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    SpriteRenderer& r = AddTo(child, "frog");
    // Renders before reading, so each check sees the latest change. The value (-99, -99) stands
    // for nothing drawn and matches no centre expected of a visible sprite.
    auto center = [&] {
        RenderScene(scene, renderer);
        return renderer.RecordedDraws().empty() ? Vec2{-99, -99} : renderer.RecordedDraws()[0].center;
    };
    EXPECT_EQ(center(), (Vec2{0, 0}));
    parent.SetLocalPosition({1, 2});
    EXPECT_EQ(center(), (Vec2{1, 2}));
    // The parent's scale applies to the child's position too: x is 1 + 2 × 1 = 3 and y stays 2.
    // The offset of 0.5 set next is also doubled, lifting y to 3.
    parent.SetLocalScale({2, 2, 1});
    child.SetLocalPosition({1, 0});
    EXPECT_EQ(center(), (Vec2{3, 2}));
    r.SetOffset({0, 0.5f});
    EXPECT_EQ(center(), (Vec2{3, 3}));
    Sprite pivoted("frog");
    pivoted.pivot = {0.5f, 0.0f};  // feet on the position: the picture rises half its height
    // The picture is one unit high, two after scaling, so a pivot at the bottom raises its centre
    // by 1, from 3 to 4.
    r.SetSprite(pivoted);
    EXPECT_EQ(center(), (Vec2{3, 4}));
    parent.SetLocalPosition({40, 0});  // out of view now
    EXPECT_EQ(center(), (Vec2{-99, -99}));
}

// At equal depth the earlier camera in the tree wins, so moving the second one to index 0 is
// enough to change the answer. Depth 3 then outranks position, and a disabled camera or one on an
// inactive object is passed over, down to null when none is left.
TEST_F(RenderFixture, TheCameraIsTheDeepestThenTheFirstInTheTree) {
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
TEST_F(RenderFixture, TileCullingDrawsExactlyTheCellsOverlappingTheView) {
    RuleTile water = RuleTile::FromMaskSet("clear", "ponds/clear");
    SceneObject& holder = scene.CreateObject("holder");
    auto& layer = holder.CreateChild("ponds").AddComponent<TileLayer>(Vec2{1.0f, 0.75f}, Vec2{-3.0f, 2.0f});
    for (int x = -40; x < 40; ++x) {
        for (int y = -40; y < 40; ++y) {
            // Leaves out one cell in five, 16 of the 80 in each row, so 5120 cells remain. The
            // test against zero also holds for negative coordinates, where % can give a negative
            // remainder.
            if ((x * 7 + y * 3) % 5 != 0) {  // gaps, so that rows are not all full
                layer.SetTile({x, y}, &water);
            }
        }
    }
    // The fixed seed repeats the same rounds on each run, so the round number in a failure message
    // leads back to the same view and placement.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 90; ++round) {
        // Changing the cell size on a filled layer also checks that nothing worked out for the old
        // size is still used in the last 30 rounds.
        if (round == 60) {
            layer.SetCellSize({0.5f, 4.0f});
        }
        camera.Object().SetLocalPosition({unit(rng) * 30.0f, unit(rng) * 30.0f, -10.0f});
        camera.SetOrthographicSize(1.0f + 10.0f * std::abs(unit(rng)));
        // Long thin cells turned near 45 degrees reach farthest beyond their own column and row.
        holder.SetLocalRotation(round >= 60      ? 45.0f + unit(rng) * 10.0f
                                : round % 3 == 0 ? unit(rng) * 180.0f
                                                 : 0.0f);
        // The differing cycles mix the mirrors: round 1 flips x, round 2 flips y, round 17 flips
        // both and round 0 neither.
        holder.SetLocalScale({round % 4 == 1 ? -1.5f : 1.2f, round % 5 == 2 ? -0.8f : 1.0f, 1.0f});
        holder.SetLocalPosition({unit(rng) * 5.0f, unit(rng) * 5.0f});

        // The exact test, over every cell.
        const Rect view = CameraView::Of(camera).WorldView();
        const Vec3 scale = holder.WorldScale();
        // Mirroring makes a scale negative, so sizes are taken as absolute values. A 0.5 × 4 cell
        // scaled by 1.2 and 1 and turned 45 degrees needs (0.6 + 4) / 2 × 0.707, about 1.63, each
        // way, against 0.3 sideways when upright.
        const Vec2 half = RotatedHalfExtents(
            {std::abs(layer.CellSize().x * scale.x), std::abs(layer.CellSize().y * scale.y)},
            holder.WorldRotation());
        std::size_t expected = 0;
        for (const auto& [cell, c] : layer.Cells()) {
            const Vec2 p = layer.CellToWorld(cell).XY();
            // A box that only touches the edge of the view counts as overlapping, and the
            // renderer's own culling has to agree on that.
            if (p.x + half.x >= view.x && p.x - half.x <= view.x + view.w && p.y + half.y >= view.y &&
                p.y - half.y <= view.y + view.h) {
                ++expected;
            }
        }
        const RenderStats stats = RenderScene(scene, renderer);
        // Every cell drawn has one picture here (no inner corners are involved in the count).
        std::size_t cellsDrawn = stats.tiles;
        // The tile count includes corner overlays, so they are taken off to get cells, as 4
        // pictures stand for 3 cells in the L-shaped test above.
        for (const auto& d : renderer.RecordedDraws()) {
            cellsDrawn -= d.path.find("inner") != std::string::npos ? 1 : 0;
        }
        ASSERT_EQ(cellsDrawn, expected) << "round " << round;
        // Cells the lookup never visits must still be counted as culled, so drawn and culled
        // together make up the whole layer.
        ASSERT_EQ(stats.culled, layer.TileCount() - expected) << "round " << round;
    }
}

TEST(TextureCacheLoading, AFailedPictureIsReportedOnceAndNotRetried) {
    int loads = 0;
    // The loader receives the root and the path joined by a slash. A null result marks the picture
    // as failed, and the counter shows how often the cache really asks.
    TextureCache cache("/art", [&](const std::string& full, Vec2Int size) -> std::unique_ptr<Texture> {
        ++loads;
        if (full == "/art/missing.svg") {
            return nullptr;
        }
        return std::make_unique<Texture>(size);
    });
    LogCapture log;
    EXPECT_EQ(cache.Get("missing.svg", {128, 128}), nullptr);
    EXPECT_EQ(cache.Get("missing.svg", {128, 128}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Picture could not be loaded: missing.svg"), 1);
    Texture* small = cache.Get("frog.svg", {64, 64});
    Texture* large = cache.Get("frog.svg", {128, 128});
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, large);
    EXPECT_EQ(small->PixelSize(), (Vec2Int{64, 64}));
    EXPECT_EQ(cache.Get("frog.svg", {64, 64}), small);
    // One try for the missing picture and one for each frog size. The repeated requests are
    // answered from the cache.
    EXPECT_EQ(loads, 3);
}

TEST(TextureCacheLoading, ClosestSizeAndEvictionKeepTheNewest) {
    TextureCache cache("", [](const std::string&, Vec2Int size) { return std::make_unique<Texture>(size); });
    EXPECT_EQ(cache.Closest("a.svg", {10, 10}), nullptr);  // never loads
    Texture* small = cache.Get("a.svg", {64, 64});
    cache.NextFrame();
    Texture* large = cache.Get("a.svg", {128, 128});
    // 70 is 6 away from 64 and 58 away from 128, while 120 is 56 and 8 away.
    EXPECT_EQ(cache.Closest("a.svg", {70, 70}), small);
    EXPECT_EQ(cache.Closest("a.svg", {120, 120}), large);
    EXPECT_EQ(cache.LoadCount(), 2u);

    for (int i = 0; i < 10; ++i) {
        cache.NextFrame();
        cache.Get("a.svg", {128, 128});
    }
    // The small texture was last fetched 11 frames ago, beyond the limit of 5, while the large one
    // was fetched in the current frame.
    EXPECT_EQ(cache.EvictUnused(5), 1u);
    EXPECT_FALSE(cache.Contains("a.svg", {64, 64}));
    for (int i = 0; i < 10; ++i) {
        cache.NextFrame();
    }
    EXPECT_EQ(cache.EvictUnused(5), 0u);  // the last size of a picture stays
    EXPECT_EQ(cache.Size(), 1u);
}

// Failure is remembered by path alone, so asking for 20 × 20 after 10 × 10 failed does not reach
// the loader.
TEST(TextureCacheLoading, AMissingPictureIsNotTriedAgainAtAnotherSize) {
    int loads = 0;
    TextureCache cache("", [&](const std::string&, Vec2Int) -> std::unique_ptr<Texture> {
        ++loads;
        return nullptr;
    });
    LogCapture log;
    cache.Get("gone.svg", {10, 10});
    cache.Get("gone.svg", {20, 20});
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(cache.IsMissing("gone.svg"));
}

TEST(SpriteRendererLayers, UnknownSortingLayerFallsBackToDefault) {
    Scene scene;
    LogCapture log;
    // Sprites and tile layers name their layer the same way: a known name is taken as it is, an
    // unknown one draws on "Default" with a warning naming it.
    auto expectLayers = [&](auto& drawn, const char* unknown) {
        // Names the unknown layer in failure messages, since both component types run through the
        // same checks.
        SCOPED_TRACE(unknown);
        drawn.SetSortingLayer("Editing");
        EXPECT_EQ(drawn.SortingLayerName(), "Editing");
        EXPECT_EQ(drawn.SortingLayerIndex(), 5);
        drawn.SetSortingLayer(unknown);
        EXPECT_EQ(drawn.SortingLayerName(), "Default");
        EXPECT_EQ(drawn.SortingLayerIndex(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, unknown));
    };
    // The two unknown names differ because one log capture serves both calls. With the same name,
    // the first warning would satisfy the second check.
    expectLayers(scene.CreateObject("sprite").AddComponent<SpriteRenderer>(), "Nowhere");
    expectLayers(scene.CreateObject("tiles").AddComponent<TileLayer>(), "Puddle");
}
