/*
 * Drives frogs through a simulated town and checks how they hop, rest, visit a facility, swim,
 * react to new buildings and sort when drawn. Apart from the path-cutting test, each test builds a
 * FrogWorld and spawns seeded frogs, and time passes only as the test steps frames, so waits are
 * measured in scene time and not by the wall clock. Results are read from the frog's getters, from
 * its "Body" and "Splash" children and from the manager's WorldFrogs list, which a frog leaves
 * when it gets a target and rejoins when it is sent back to the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FrogTestSupport.h"
#include "core/ConstVar.h"
#include "engine/Animator.h"
#include "engine/Camera2D.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "world/SO_BuildingID.h"

using namespace FrogTest;
using Engine::Vec3;

namespace {

// Measures each hop from the end of the one before, the first from `from`, so the result has one
// length per hop. From (0, 0) with hops (1, 0) and (1, 10) it gives 1 and 10.
std::vector<float> HopLengths(Vec3 from, const std::vector<Vec3>& hops) {
    std::vector<float> lengths;
    Vec3 prev = from;
    for (const Vec3& h : hops) {
        lengths.push_back((h - prev).Length());
        prev = h;
    }
    return lengths;
}

// Each leg is cut on its own and short legs are not merged. In the last case the leg from (1, 0)
// to (1, 12) is 12 long and becomes 10 and 2, while the leg of 1 before it stays a hop. A leg of
// length zero also keeps its hop.
TEST(FrogNormalizePath, CutsLongLegsIntoHopsOfTen) {
    struct Case {
        const char* name;
        Vec3 from;
        std::vector<Vec3> points;
        std::vector<float> hops;
    };
    const Case cases[] = {
        {"25 units: 10, 10, 5", {0, 0}, {{25, 0}}, {10, 10, 5}},
        {"exactly 20: two hops of 10", {0, 0}, {{0, 20}}, {10, 10}},
        {"exactly 10: one hop", {0, 0}, {{6, 8}}, {10}},
        {"30 units: three hops", {0, 0}, {{30, 0}}, {10, 10, 10}},
        {"short legs stay one hop each", {0, 0}, {{0, 0}, {1, 0}, {2, 1}}, {0, 1, std::sqrt(2.0f)}},
        {"a long last leg after short ones", {0, 0}, {{1, 0}, {1, 12}}, {1, 10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hops = Frog::NormalizePath(c.from, c.points);
        const auto lengths = HopLengths(c.from, hops);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter and `hops.back()` needs at least one hop.
        ASSERT_EQ(lengths.size(), c.hops.size());
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            EXPECT_NEAR(lengths[i], c.hops[i], 1e-4f) << "hop " << i;
        }
        EXPECT_EQ(hops.back(), c.points.back()) << "the last hop ends exactly on the point";
    }
}

TEST(Frog, ANewFrogIsFreeOnceAndWandersInHops) {
    FrogWorld world;
    Frog* frog = world.Spawn({5, 5});
    EXPECT_EQ(world.manager->WorldFrogs().size(), 1u);
    frog->SendAnimalToWorld();  // sent back again while already free
    EXPECT_EQ(world.manager->WorldFrogs().size(), 1u);
    // A list holding the frog twice would still hold it once after this single removal.
    world.manager->RemoveFrogFromWorld(frog);
    EXPECT_TRUE(world.manager->WorldFrogs().empty()) << "one removal takes it out of the free list";
    world.manager->ReturnFrogToWorld(frog);

    // It hops: the picture lifts in mid-air while the transform stays on the straight line.
    bool sawLift = false;
    // Taken before any frame of the walk is stepped, so the later comparison shows that the
    // transform itself moved and not just the picture.
    Vec3 start = frog->Object().WorldPosition();
    // Waiting for a path as well as for the Walking state matters, since a frog can be walking
    // before its path has arrived.
    ASSERT_TRUE(world.RunUntil(
        [&] { return frog->CurrentActivity() == Frog::Activity::Walking && !frog->NormalizedPath().empty(); },
        1.0));
    auto* body = frog->Object().FindChild("Body")->GetComponent<Engine::SpriteRenderer>();
    // The condition doubles as a per-frame probe: it latches `sawLift` before testing for the end
    // of the walk. The result is not asserted here because the activity is checked right after.
    world.RunUntil(
        [&] {
            sawLift = sawLift || body->Offset().y > 0.2f;
            return frog->CurrentActivity() == Frog::Activity::Resting;
        },
        60.0);
    EXPECT_TRUE(sawLift);
    EXPECT_EQ(frog->CurrentActivity(), Frog::Activity::Resting);
    EXPECT_EQ(body->Offset().y, 0.0f) << "resting on the ground";
    EXPECT_NE(frog->Object().WorldPosition(), start);
    EXPECT_LT((frog->Object().WorldPosition() - frog->NormalizedPath().back()).Length(), 0.1f)
        << "the walk ends (nearly) on its last point";
    EXPECT_EQ(frog->CurrentFrogState(), Frog::FrogState::Idle);
}

// Six seeds give six separate rests to measure. Each frog is removed completely before the next is
// spawned, so one is in the world at a time.
TEST(Frog, RestsThreeToEightSecondsBetweenWalks) {
    FrogWorld world;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        Frog* frog = world.Spawn({10, 10}, seed);
        ASSERT_TRUE(world.RunUntil([&] { return frog->CurrentActivity() == Frog::Activity::Resting; }, 60.0));
        const double restStart = world.Now();
        ASSERT_TRUE(world.RunUntil([&] { return frog->CurrentActivity() != Frog::Activity::Resting; }, 20.0));
        const double rest = world.Now() - restStart;
        // State changes are seen only at frame boundaries, so the measured rest can differ from
        // the real one by a frame or so. The accepted range is about 2.983 to 8.033 seconds.
        EXPECT_GE(rest, 3.0 - FRAME);
        EXPECT_LE(rest, 8.0 + 2 * FRAME);
        world.manager->RemoveFrogCompletely(frog);
    }
}

TEST(Frog, ATargetGivenMidWalkWaitsForTheWalkAndTheRest) {
    FrogWorld world;
    Frog* frog = world.Spawn({2, 2});
    // More than three points with waypoint 2 current means that at least one further point is
    // still ahead, so the target really arrives in the middle of a walk.
    ASSERT_TRUE(world.RunUntil(
        [&] { return frog->NormalizedPath().size() > 3 && frog->CurrentWayPoint() == 2; }, 30.0))
        << "a walk of a few hops";
    // Copied now because the frog's path is replaced once it sets out for the target.
    const Vec3 walkEnd = frog->NormalizedPath().back();

    Mirewick::SO_BuildingID cafe("Cafe", "Cafe");
    int arrived = 0;
    frog->SetAnimalTargetDestination({15, 15}, &cafe, [&] { ++arrived; });
    EXPECT_TRUE(world.manager->WorldFrogs().empty()) << "a frog with a target is no longer free";
    // A second target while one is pending is ignored: its callback never runs.
    Mirewick::SO_BuildingID other("Library", "Library");
    int otherArrived = 0;
    frog->SetAnimalTargetDestination({0, 0}, &other, [&] { ++otherArrived; });

    ASSERT_TRUE(world.RunUntil([&] { return frog->CurrentActivity() == Frog::Activity::Resting; }, 30.0));
    EXPECT_LT((frog->Object().WorldPosition() - walkEnd).Length(), 0.1f) << "the walk was finished first";
    // The accepted target is still only pending during the rest: the current destination stays the
    // world until the rest is over.
    EXPECT_EQ(frog->CurrentDestinationID(), Mirewick::ConstVar::DESTINATION_WORLD_ID);
    const double restStart = world.Now();
    ASSERT_TRUE(world.RunUntil([&] { return frog->CurrentDestinationID() == "Cafe"; }, 20.0));
    const double rest = world.Now() - restStart;
    EXPECT_GE(rest, 3.0 - FRAME);
    EXPECT_LE(rest, 8.0 + 2 * FRAME);

    // The wait ends on the first arrival. The exact count below then catches a callback that ran
    // twice in that frame.
    ASSERT_TRUE(world.RunUntil([&] { return arrived > 0; }, 60.0));
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(otherArrived, 0);
    EXPECT_EQ(frog->CurrentActivity(), Frog::Activity::InFacility);
    EXPECT_FALSE(frog->IsBodyVisible()) << "hidden inside the facility";
    EXPECT_FALSE(frog->IsJumpParameter());
    EXPECT_FALSE(frog->IsHavingNextTargetDestination());
    EXPECT_LT((frog->Object().WorldPosition() - Vec3(15, 15)).Length(), 0.6f) << "jumped onto the facility";
    // Ten more seconds inside must not report the arrival again.
    world.Seconds(10);
    EXPECT_EQ(arrived, 1);

    // Released: it reappears, forgets the old callback and walks off from where it is.
    const Vec3 inside = frog->Object().WorldPosition();
    frog->SendAnimalToWorld();
    EXPECT_TRUE(frog->IsBodyVisible());
    EXPECT_EQ(world.manager->WorldFrogs().size(), 1u);
    // The start point tells the new path from the one that led here: only a path asked for after
    // the release begins exactly where the frog stood inside.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return !frog->NormalizedPath().empty() && frog->LastPath().IsDone() &&
                   frog->LastPath().startPoint == inside;
        },
        2.0));
    ASSERT_TRUE(world.RunUntil([&] { return frog->CurrentActivity() == Frog::Activity::Resting; }, 60.0));
    EXPECT_EQ(arrived, 1);
}

// Destinations are random, so one draw proves little; 200 are checked against the box, with its
// edges allowed.
TEST(Frog, AFrogThatDoesNotMoveFreelyKeepsInsideItsBoundary) {
    FrogWorld world;
    Frog* frog = world.Spawn({5, 5});
    frog->SetFreeMove(false);
    const PondBoundary box{2.0f, 6.5f, 3.0f, 4.0f};
    for (int i = 0; i < 200; ++i) {
        // No frame is stepped in this loop, so the destination read next is the one already in
        // place when this call returns.
        frog->SetPondBoundary(box);
        const Vec3 d = frog->LastWalkDestination();
        ASSERT_GE(d.x, box.MinX);
        ASSERT_LE(d.x, box.MaxX);
        ASSERT_GE(d.y, box.MinY);
        ASSERT_LE(d.y, box.MaxY);
    }
}

TEST(Frog, SwimsInThePondUntilSentBack) {
    // The water covers x 4 to 7 and y 1 to 3, with a ring of land around it. The picture is the
    // same upside down, so row order does not matter here.
    const Layout layout({
        "............",
        "....~~~~....",
        "....~~~~....",
        "....~~~~....",
        "............",
    });
    FrogWorld world(layout);
    Frog* frog = world.Spawn({0, 0});
    Mirewick::SO_BuildingID pond(Mirewick::ConstVar::DESTINATION_POND_ID, "Pond");
    int arrived = 0;
    frog->SetAnimalTargetDestination({5, 2}, &pond, [&] { ++arrived; });
    auto* splash = frog->Object().FindChild("Splash")->GetComponent<Engine::ParticleSystem>();
    bool splashed = false;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The splash is short-lived, so it is latched on every frame of the approach instead
            // of being looked for at the end.
            splashed = splashed || splash->IsPlaying();
            return arrived > 0;
        },
        60.0));
    // One more frame lets a splash that starts with the arrival show up as playing.
    world.Step();
    splashed = splashed || splash->IsPlaying();
    EXPECT_TRUE(splashed) << "a splash as it enters the water";
    EXPECT_EQ(frog->CurrentActivity(), Frog::Activity::Swimming);
    auto* anim = frog->Object().FindChild("Body")->GetComponent<Engine::Animator>();

    // It swims from cell to cell, never leaving the water, for as long as the pond keeps it.
    std::vector<Vec3> seen;
    // 60 * 40 frames are 40 seconds of swimming. The limits are the outermost water nodes with
    // 0.01 of slack for rounding.
    for (int i = 0; i < 60 * 40; ++i) {
        world.Step();
        const Vec3 p = frog->Object().WorldPosition();
        ASSERT_GE(p.x, 4.0f - 0.01f);
        ASSERT_LE(p.x, 7.0f + 0.01f);
        ASSERT_GE(p.y, 1.0f - 0.01f);
        ASSERT_LE(p.y, 3.0f + 0.01f);
        // Records a position only when it is more than 0.5 from the last one recorded, so three
        // entries mean at least two real moves and not drift on the spot.
        if (seen.empty() || (seen.back() - p).Length() > 0.5f) {
            seen.push_back(p);
        }
    }
    EXPECT_GE(seen.size(), 3u) << "it moved about the pond";
    EXPECT_EQ(anim->CurrentState(), "Swim");
    EXPECT_TRUE(world.manager->WorldFrogs().empty());

    frog->SendAnimalToWorld();
    EXPECT_EQ(world.manager->WorldFrogs().size(), 1u);
    ASSERT_TRUE(world.RunUntil([&] { return frog->CurrentActivity() == Frog::Activity::Resting; }, 60.0));
    const Vec3 p = frog->Object().WorldPosition();
    // The same water, widened by 0.4 on each side: x 4 to 7 becomes 3.6 to 7.4. A frog resting on
    // a neighbouring land node, such as x = 3, lies outside.
    const bool inWater = p.x > 3.6f && p.x < 7.4f && p.y > 0.6f && p.y < 3.4f;
    EXPECT_FALSE(inWater) << "back on land: the walk keeps to the walking graph";
    // The animator is read one frame after the frog came to rest, so that its state has had an
    // update to follow the activity.
    world.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST(Frog, FrogsLeaveWhatIsBuiltOverThemOnTheNextScan) {
    FrogWorld world(Layout::Open(16, 16));
    std::vector<Frog*> frogs;
    for (std::uint32_t i = 0; i < 12; ++i) {
        // Spreads the frogs over x 0 to 11 and y 5 to 9, each with its own seed. Frog 7 starts at
        // (7, 7), well within the later block, and frog 0 at (0, 5), outside it.
        frogs.push_back(world.Spawn({float(i), float(i % 5) + 5.0f}, i + 1));
    }
    world.Seconds(7.0);  // some walking, some resting
    // A block of buildings over the middle of the town, then editing ends.
    std::vector<std::string> rows(16, std::string(16, '.'));
    // Fills rows and columns 3 to 12 of 16. Row 0 is the top of the map, but the block is centred,
    // so it covers y 3 to 12 either way.
    for (int y = 3; y < 13; ++y) {
        for (int x = 3; x < 13; ++x) {
            rows[std::size_t(y)][std::size_t(x)] = '#';
        }
    }
    const Layout built(rows);
    world.Publish(built);
    // Reaches half a cell past the outer blocked nodes: nodes 3 to 12 give 2.5 to 12.5.
    auto inside = [](Vec3 p) { return p.x > 2.5f && p.x < 12.5f && p.y > 2.5f && p.y < 12.5f; };
    // Any hop under way ends and a path already asked for is asked again; after that no frog
    // stands inside the block.
    world.Seconds(2.0);
    for (int i = 0; i < 60 * 30; ++i) {
        world.Step();
        for (Frog* frog : frogs) {
            // Only resting frogs are checked; one on the move is left out until it settles.
            if (frog->CurrentActivity() == Frog::Activity::Resting) {
                ASSERT_FALSE(inside(frog->Object().WorldPosition()))
                    << "a frog rests inside the block at " << frog->Object().WorldPosition().x << ", "
                    << frog->Object().WorldPosition().y;
            }
        }
    }
}

TEST(Frog, SortsAtItsFeetSoItStaysInFrontOfWhatIsBehindIt) {
    // One open row, y = 5: every hop runs along it.
    std::vector<std::string> rows(20, std::string(20, '#'));
    // Rows run from the top down, so in a map 20 high y = 5 is row 20 - 1 - 5 = 14.
    rows[20 - 1 - 5] = std::string(20, '.');
    FrogWorld world{Layout(rows)};
    Engine::NullRenderer renderer;
    renderer.SetRecording(true);
    auto& camera = world.scene.CreateObject("camera").AddComponent<Engine::Camera2D>(12.0f);
    camera.Object().SetLocalPosition({10, 10, -10});
    // A building picture whose sort point is 0.3 above the frog's row, like a house whose
    // footprint starts on the next row.
    auto& building =
        world.scene.CreateObject("building")
            .AddComponent<Engine::SpriteRenderer>(Engine::Sprite("buildings/Cafe_1.svg", {256, 352}));
    building.SetSortingLayer("Grid");
    building.Object().SetLocalPosition({5.0f, 5.3f, 0.0f});
    Frog* frog = world.Spawn({5, 5});
    frog->SetRandomSeed(3);
    // Draws the scene and returns the position of the last frog draw and the last building draw in
    // the recorded list, or -1 for one that was not drawn. A later position is painted over an
    // earlier one.
    auto order = [&] {
        Engine::RenderScene(world.scene, renderer);
        int frogAt = -1, buildingAt = -1, i = 0;
        for (const auto& d : renderer.RecordedDraws()) {
            frogAt = d.path.rfind("frogs/", 0) == 0 ? i : frogAt;
            buildingAt = d.path == "buildings/Cafe_1.svg" ? i : buildingAt;
            ++i;
        }
        return std::pair{frogAt, buildingAt};
    };
    // Mid-hop the frog is lifted by more than the 0.3 between them, and still drawn in front.
    auto* body = frog->Object().FindChild("Body")->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(world.RunUntil([&] { return body->Offset().y > 0.3f; }, 30.0));
    // The lift lives in the sprite's offset alone. If it moved either transform, the frog would
    // sort at 5.3 or higher, behind the building.
    EXPECT_FLOAT_EQ(frog->Object().WorldPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(body->Object().WorldPosition().y, 5.0f) << "the picture sorts at the frog's feet";
    const auto [frogAt, buildingAt] = order();
    ASSERT_GE(frogAt, 0);
    EXPECT_GT(frogAt, buildingAt);
}

}  // namespace

namespace {

TEST(FrogsAssembly, ThePlainMovesReachTheFrogAndIgnoreNone) {
    FrogWorld world;
    Frog* frog = world.Spawn({3, 3});
    Mirewick::SO_BuildingID cafe("Cafe", "Cafe");
    int arrived = 0;
    FrogsAssembly::SendFrogToTarget(frog, {8, 8}, &cafe, [&] { ++arrived; });
    EXPECT_TRUE(frog->IsHavingNextTargetDestination());
    EXPECT_TRUE(world.manager->WorldFrogs().empty());
    ASSERT_TRUE(world.RunUntil([&] { return arrived == 1; }, 60.0));
    FrogsAssembly::SendFrogToWorld(frog);
    EXPECT_TRUE(frog->IsBodyVisible());
    EXPECT_EQ(world.manager->WorldFrogs().size(), 1u);
    // A null frog must be ignored outright, callback included. The second that follows gives a
    // stray call time to show up, and the count has to stay at 1.
    FrogsAssembly::SendFrogToTarget(nullptr, {1, 1}, &cafe, [&] { ++arrived; });
    FrogsAssembly::SendFrogToWorld(nullptr);
    world.Seconds(1.0);
    EXPECT_EQ(arrived, 1);
}

}  // namespace
