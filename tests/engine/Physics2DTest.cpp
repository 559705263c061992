/*
 * Checks point queries against box colliders placed in a scene: which box is hit, in which order
 * and under which layer mask. Colliders and the Physics2D service find each other through the
 * scene, in either order of creation, and leave again when disabled, deactivated or destroyed.
 * Queries run straight after a change, without a Step in between, except where an object is
 * destroyed. The last test compares the batch query with the single one over a crowded layout.
 */
#include <gtest/gtest.h>

#include "engine/BoxCollider2D.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

struct PhysicsFixture : ::testing::Test {
    Scene scene;
    // Members are initialised in the order they are declared, so scene has to stay above this
    // line. The scene owns the component; the fixture only refers to it.
    Physics2D& physics = scene.CreateObject("physics").AddComponent<Physics2D>();

    // Makes an object with a box centred on it. The default size reaches half a unit each way, so
    // a cell at x 1 spans 0.5 to 1.5 and contains the point (1.3, -0.4).
    BoxCollider2D& Cell(const char* name, Vec3 position, int layer, Vec2 size = {1, 1}) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLocalPosition(position);
        o.SetLayer(layer);
        return o.AddComponent<BoxCollider2D>(size);
    }
};

}  // namespace

TEST_F(PhysicsFixture, PointQueriesAreFilteredByLayer) {
    BoxCollider2D& free = Cell("free", {0, 0, 0}, 0);
    BoxCollider2D& taken = Cell("taken", {1, 0, 0}, 7);

    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.1f}), &free);
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.1f}, LayerMask::Of({7})), nullptr);
    EXPECT_EQ(physics.OverlapPoint({1.3f, -0.4f}, LayerMask::Of({7})), &taken);
    EXPECT_EQ(physics.OverlapPoint({1.3f, -0.4f}, LayerMask::Of({0})), nullptr);
    EXPECT_EQ(physics.OverlapPoint({1.3f, -0.4f}, LayerMask::Of({0, 7})), &taken);
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);

    // Moving a cell between layers is seen by the next query.
    free.Object().SetLayer(7);
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.1f}, LayerMask::Of({7})), &free);
}

TEST_F(PhysicsFixture, OrderIsNearestFirstThenFirstJoined) {
    BoxCollider2D& a = Cell("a", {0, 0, 0}, 0, {4, 4});
    BoxCollider2D& b = Cell("b", {0, 0, 0}, 0, {2, 2});
    // The smaller z is nearer the viewer, so this one comes first although it joined last.
    BoxCollider2D& front = Cell("front", {0, 0, -1}, 0, {2, 2});

    EXPECT_EQ(physics.OverlapPoint({0, 0}), &front);
    // a and b share z 0, and the tie goes to a, which joined earlier.
    EXPECT_EQ(physics.OverlapPointAll({0, 0}), (std::vector<BoxCollider2D*>{&front, &a, &b}));
    // At x 1.5 the point is beyond the half width 1 of b and front, yet within the half width 2 of
    // a.
    EXPECT_EQ(physics.OverlapPointAll({1.5f, 0}), (std::vector<BoxCollider2D*>{&a}));
}

TEST_F(PhysicsFixture, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    BoxCollider2D& c = Cell("cell", {0, 0, 0}, 0);
    c.SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    c.SetEnabled(true);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), &c);
    c.Object().SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    c.Object().SetActive(true);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), &c);

    c.Object().Destroy();
    scene.Step(0.016f);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsFixture, CollidersFollowTheirTransform) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    auto& box = child.AddComponent<BoxCollider2D>(Vec2{1, 1}, Vec2{0.5f, 0});
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    // Local box spans x 0..1, y -0.5..0.5; world: x 10..12, y -1..1.
    EXPECT_EQ(physics.OverlapPoint({11.9f, 0.9f}), &box);
    EXPECT_EQ(physics.OverlapPoint({9.9f, 0}), nullptr);
    // A quarter turn about (10, 0) takes the long reach from +x to +y. The point (11.9, 0.9),
    // which was a hit before, now lies outside.
    parent.SetLocalRotation(90);  // now x 9..11, y 0..2
    EXPECT_EQ(physics.OverlapPoint({10.5f, 1.8f}), &box);
    EXPECT_EQ(physics.OverlapPoint({11.9f, 0.9f}), nullptr);
    const Rect bounds = box.WorldBounds();
    EXPECT_NEAR(bounds.x, 9.0f, 1e-5f);
    EXPECT_NEAR(bounds.y, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.w, 2.0f, 1e-5f);
}

TEST(Physics2DService, PicksUpCollidersMadeBeforeIt) {
    Scene scene;
    auto& early = scene.CreateObject("early").AddComponent<BoxCollider2D>();
    EXPECT_EQ(scene.Service<Physics2D>(), nullptr);
    SceneObject& host = scene.CreateObject("physics");
    auto& physics = host.AddComponent<Physics2D>();
    EXPECT_EQ(scene.Service<Physics2D>(), &physics);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), &early);

    host.Destroy();
    scene.Step(0.016f);
    EXPECT_EQ(scene.Service<Physics2D>(), nullptr);
    early.Object().SetActive(false);  // leaving after the service went must be harmless
}

TEST(LayerMaskBits, OutOfRangeLayersBelongToNoMask) {
    EXPECT_TRUE(LayerMask::All().Contains(31));
    EXPECT_FALSE(LayerMask::All().Contains(32));
    EXPECT_FALSE(LayerMask::All().Contains(-1));
    EXPECT_FALSE(LayerMask::Of({0, 7}).Contains(6));
    // Layer n is bit n: 1 for layer 0 plus 128 for layer 7 makes 129, or 0x81.
    EXPECT_EQ(LayerMask::Of({0, 7}).bits, 0x81u);
}

TEST_F(PhysicsFixture, BatchQueriesAnswerLikeSingleOnes) {
    // A grid of cells on two layers under a moved, scaled parent, a large cover over part of
    // it nearer the viewer, and a turned marker.
    SceneObject& parent = scene.CreateObject("ParentGrid");
    parent.SetLocalPosition({-3.5f, 2.0f, 0});
    parent.SetLocalScale({0.5f, 0.5f, 1});
    // The cells fill 0 to 12 edge to edge in the parent's space. Halved and moved, they cover x
    // -3.5 to 2.5 and y 2 to 8.
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 12; ++y) {
            SceneObject& o = scene.CreateObject("cell", &parent);
            o.SetLocalPosition({float(x) + 0.5f, float(y) + 0.5f, 0});
            // Puts the diagonals where x + y is a multiple of 4 on layer 7, which is 36 of the 144
            // cells, so both layers are spread over the whole grid.
            o.SetLayer((x * 7 + y * 3) % 4 == 0 ? 7 : 0);
            o.AddComponent<BoxCollider2D>();
        }
    }
    Cell("cover", {-1, 4, -1}, 7, {3, 2});
    Cell("marker", {0, 3, 0}, 0, {0.3f, 0.3f}).Object().SetLocalRotation(45);

    std::vector<Vec2> points;
    // The sample points begin and end outside the grid, so misses are compared as well as hits.
    // The uneven steps let them fall at varying places within the cells, which are 0.5 wide.
    for (float x = -4.0f; x < 3.0f; x += 0.37f) {
        for (float y = 1.5f; y < 8.5f; y += 0.41f) {
            points.push_back({x, y});
        }
    }
    for (LayerMask mask : {LayerMask::All(), LayerMask::Of({0}), LayerMask::Of({7}), LayerMask::None()}) {
        const std::vector<BoxCollider2D*> batch = physics.OverlapPointBatch(points, mask);
        ASSERT_EQ(batch.size(), points.size());
        int hits = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(batch[i], physics.OverlapPoint(points[i], mask)) << points[i].x << ", " << points[i].y;
            hits += batch[i] != nullptr;
        }
        // Guards against an empty agreement: two queries that both found nothing would match too.
        // Every mask but None has to hit something.
        EXPECT_EQ(hits > 0, mask.bits != 0);
    }
}
