/*
 * Checks the life of pooled objects: ObjPoolingManager makes one from its named template when
 * nothing is parked under that name, and RestorePooledObject switches it off and parks it for the
 * next request. The fixture counts how often a template runs, which is how the tests tell a new
 * object from a reused one. Further tests cover unknown names, parked objects that were destroyed
 * meanwhile, a park node that is gone, and a name listed twice.
 */
#include "core/ObjPoolingManager.h"

#include <gtest/gtest.h>

#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace Mirewick {
namespace {

using Engine::SceneObject;
using Engine::Vec3;

class ObjPoolingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Away from the origin, so that a restored object found at this position must have been
        // moved there.
        park.SetWorldPosition({-100.0f, -100.0f});
        std::vector<ObjPoolingTemplate> templates;
        templates.push_back({"Frog", Template("frog")});
        templates.push_back({"Row", Template("row")});
        pool = &scene.CreateObject("pool").AddComponent<ObjPoolingManager>(std::move(templates), &park);
    }

    // The maker runs long after this call, so it keeps its own copy of the name. The return type
    // is written out because a lambda would otherwise return the object by value and not by
    // reference.
    Engine::ObjectTemplate Template(const std::string& name) {
        return {name, [this, name](Engine::Scene& s, SceneObject* parent) -> SceneObject& {
                    ++made;
                    return s.CreateObject(name, parent);
                }};
    }

    Engine::Scene scene;
    // The nodes are created by member initialisers, which run in declaration order, so the scene
    // has to stay above them.
    SceneObject& park = scene.CreateObject("park");
    SceneObject& town = scene.CreateObject("town");
    SceneObject& panel = scene.CreateObject("panel");
    ObjPoolingManager* pool = nullptr;
    int made = 0;
};

TEST_F(ObjPoolingManagerTest, RegistersItselfWhileItLives) {
    EXPECT_EQ(StaticDependency::ObjectPoolingManager, pool);
    pool->Object().Destroy();
    // Destroy() is carried out at the end of the frame; without this step the manager would still
    // be registered.
    scene.Step(0.016f);
    EXPECT_EQ(StaticDependency::ObjectPoolingManager, nullptr);
}

TEST_F(ObjPoolingManagerTest, AnEmptyQueueMakesANewObjectEachTime) {
    SceneObject* a = pool->GetPooledObject("Frog", &town);
    // The first frog is still in use and nothing is parked, so a second one has to be made.
    SceneObject* b = pool->GetPooledObject("Frog", &town);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(a->Parent(), &town);
}

TEST_F(ObjPoolingManagerTest, ARestoredObjectComesBackActiveUnderTheNewParent) {
    SceneObject* frog = pool->GetPooledObject("Frog", &town);
    pool->RestorePooledObject("Frog", frog);
    EXPECT_FALSE(frog->IsActiveSelf());
    EXPECT_EQ(frog->Parent(), &park);
    EXPECT_EQ(frog->WorldPosition(), park.WorldPosition());
    EXPECT_EQ(pool->ParkedCount("Frog"), 1u);

    // The same object returns with everything parking changed put right: active, under the new
    // parent and at the position asked for. The count stays at 1, so no template ran again.
    SceneObject* again = pool->GetPooledObject("Frog", &panel, Vec3{3.0f, 4.0f});
    EXPECT_EQ(again, frog);
    EXPECT_TRUE(again->IsActiveSelf());
    EXPECT_EQ(again->Parent(), &panel);
    EXPECT_EQ(again->WorldPosition(), (Vec3{3.0f, 4.0f}));
    EXPECT_EQ(made, 1);
}

TEST_F(ObjPoolingManagerTest, ParkedObjectsComeBackOldestFirstAndPerName) {
    SceneObject* f1 = pool->GetPooledObject("Frog", &town);
    SceneObject* f2 = pool->GetPooledObject("Frog", &town);
    SceneObject* row = pool->GetPooledObject("Row", &panel);
    // The queue follows the order of restoring, not of creation: f2 goes in before f1 and comes
    // out first. The row parked between them has a queue of its own and does not disturb the
    // frogs.
    pool->RestorePooledObject("Frog", f2);
    pool->RestorePooledObject("Row", row);
    pool->RestorePooledObject("Frog", f1);
    EXPECT_EQ(pool->GetPooledObject("Frog", &town), f2);
    EXPECT_EQ(pool->GetPooledObject("Frog", &town), f1);
    EXPECT_EQ(pool->GetPooledObject("Row", &panel), row);
}

TEST_F(ObjPoolingManagerTest, UnknownNamesAreLoggedAndChangeNothing) {
    SceneObject* frog = pool->GetPooledObject("Frog", &town);
    Engine::LogCapture log;
    EXPECT_EQ(pool->GetPooledObject("Heron", &town), nullptr);
    pool->RestorePooledObject("Heron", frog);
    // Getting and restoring both name Heron, yet this wording is expected once across the two
    // calls; the refused restore is recognised by the text checked next.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Object pool has no pool named Heron"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is left as it is"));
    EXPECT_TRUE(frog->IsActiveSelf());
    EXPECT_EQ(frog->Parent(), &town);
}

TEST_F(ObjPoolingManagerTest, ParkedObjectsDestroyedAfterAllAreNeverHandedOut) {
    // One destroyed while parked, one with its parent: both freed at the end of the frame.
    SceneObject* gone = pool->GetPooledObject("Frog", &town);
    SceneObject* keeper = pool->GetPooledObject("Frog", &town);
    SceneObject* pending = pool->GetPooledObject("Frog", &town);
    pool->RestorePooledObject("Frog", gone);
    pool->RestorePooledObject("Frog", pending);
    // Parked last on purpose: the queue is now gone, pending, keeper, so the pool has to pass two
    // dead entries to reach the live one.
    pool->RestorePooledObject("Frog", keeper);
    gone->Destroy();
    scene.Step(0.016f);
    pending->Destroy();  // still in memory until the frame ends, but on its way out
    // One entry is already freed and one is merely marked for destruction; neither counts as
    // parked.
    EXPECT_EQ(pool->ParkedCount("Frog"), 1u);
    EXPECT_EQ(pool->GetPooledObject("Frog", &town), keeper);
    EXPECT_EQ(made, 3);
    // The queue is used up, the dead entries having been dropped, so the fourth object is made.
    SceneObject* fresh = pool->GetPooledObject("Frog", &town);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(made, 4);
}

TEST_F(ObjPoolingManagerTest, AGoneParkNodeParksAtTheRoot) {
    SceneObject* frog = pool->GetPooledObject("Frog", &town);
    park.Destroy();
    // After this step the fixture's park reference points to a freed object, so the rest of the
    // test must not use it.
    scene.Step(0.016f);
    Engine::LogCapture log;
    pool->RestorePooledObject("Frog", frog);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "park node is gone"));
    // Without a park node the object has no parent, but it is still switched off and queued, and
    // the next request gets it back.
    EXPECT_EQ(frog->Parent(), nullptr);
    EXPECT_FALSE(frog->IsActiveSelf());
    EXPECT_EQ(pool->GetPooledObject("Frog", &town), frog);
}

TEST(ObjPoolingManagerNames, ANameListedTwiceMakesObjectsFromItsFirstTemplate) {
    Engine::Scene scene;
    SceneObject& park = scene.CreateObject("park");
    std::vector<std::string> madeBy;
    // The tag is recorded when the template runs, so madeBy tells which of two entries with the
    // same name made the object.
    auto maker = [&madeBy](const std::string& tag) {
        return Engine::ObjectTemplate{tag,
                                      [&madeBy, tag](Engine::Scene& s, SceneObject* parent) -> SceneObject& {
                                          madeBy.push_back(tag);
                                          return s.CreateObject(tag, parent);
                                      }};
    };
    std::vector<ObjPoolingTemplate> templates{{"Frog", maker("first")}, {"Frog", maker("second")}};
    auto& pool = scene.CreateObject("pool").AddComponent<ObjPoolingManager>(std::move(templates), &park);
    pool.GetPooledObject("Frog", nullptr);
    // The queue belongs to the later entry, but new objects come from the first entry of the name.
    EXPECT_EQ(madeBy, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace Mirewick
