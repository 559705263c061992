/*
 * Steps a small scene by hand and compares the exact sequence of lifecycle callbacks against an
 * expected log. Recorder components append to one shared log, so a comparison checks both which
 * callbacks ran and how those of different objects interleave. Clearing the log between phases
 * leaves just the entries of the next phase to compare. The last test does without the log and
 * checks world and local positions as parents change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"

using namespace Engine;

namespace {

/// Records every lifecycle callback as "name:callback".
class Recorder : public Component {
public:
    // Keeps the log by reference, so the log must outlive the component. The tests declare it
    // before the scene, which makes it the later of the two to be destroyed.
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}

protected:
    void OnCreate() override { _log.push_back(_name + ":create"); }
    void OnEnable() override { _log.push_back(_name + ":enable"); }
    void OnFirstFrame() override { _log.push_back(_name + ":first"); }
    void OnUpdate(float) override { _log.push_back(_name + ":update"); }
    void OnLateUpdate(float) override { _log.push_back(_name + ":late"); }
    void OnDisable() override { _log.push_back(_name + ":disable"); }
    void OnDestroy() override { _log.push_back(_name + ":destroy"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(SceneLifecycle, CallbacksRunInDocumentedOrder) {
    Log log;
    Scene scene;
    auto& obj = scene.CreateObject("a");
    obj.AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a:create", "a:enable"}));
    scene.Step(0.016f);
    EXPECT_EQ(log, (Log{"a:create", "a:enable", "a:first", "a:update", "a:late"}));
    log.clear();
    obj.SetActive(false);
    EXPECT_EQ(log, (Log{"a:disable"}));
    scene.Step(0.016f);
    EXPECT_EQ(log, (Log{"a:disable"}));
    // Coming back runs enable again but neither create nor first: those two belong to the
    // component's first activation and first step.
    obj.SetActive(true);
    scene.Step(0.016f);
    EXPECT_EQ(log, (Log{"a:disable", "a:enable", "a:update", "a:late"}));
    log.clear();
    obj.Destroy();
    EXPECT_EQ(log, Log{});  // deferred to the end of the frame
    // The object still gets its full update and late update in this step; disable and destroy
    // follow after them.
    scene.Step(0.016f);
    EXPECT_EQ(log, (Log{"a:update", "a:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(scene.Roots().size(), 0u);
}

TEST(SceneLifecycle, TemplateCreationWaitsForTheWholeTree) {
    Log log;
    Scene scene;
    // The builder logs its own progress, so the expected order shows that no create or enable runs
    // until it has returned, not even for the root, which was finished first.
    ObjectTemplate t{"pair", [&log](Scene& s, SceneObject* parent) -> SceneObject& {
                         auto& root = s.CreateObject("root", parent);
                         root.AddComponent<Recorder>(log, "root");
                         log.push_back("built-root");
                         auto& child = root.CreateChild("child");
                         child.AddComponent<Recorder>(log, "child");
                         log.push_back("built-child");
                         return root;
                     }};
    auto& root = scene.Instantiate(t);
    EXPECT_EQ(root.Name(), "root");
    EXPECT_EQ(log, (Log{"built-root", "built-child", "root:create", "root:enable", "child:create", "child:enable"}));
}

TEST(SceneLifecycle, InactiveObjectIsCreatedOnFirstActivation) {
    Log log;
    Scene scene;
    auto& parent = scene.CreateObject("p");
    parent.SetActive(false);
    auto& child = parent.CreateChild("c");
    child.AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c:create", "c:enable"}));
}

TEST(SceneLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Log log;
    Scene scene;
    // Adds its Recorder from inside an update, once; without the flag each step would add another
    // and the second expected log would not hold.
    struct Spawner : Component {
        Log& log;
        bool done = false;
        explicit Spawner(Log& l) : log(l) {}
        void OnUpdate(float) override {
            if (!done) {
                done = true;
                Object().AddComponent<Recorder>(log, "late");
            }
        }
    };
    auto& obj = scene.CreateObject("o");
    obj.AddComponent<Spawner>(log);
    scene.Step(0.1f);
    // Create and enable run at once within the update, while first, update and late wait for the
    // following step.
    EXPECT_EQ(log, (Log{"late:create", "late:enable"}));
    scene.Step(0.1f);
    EXPECT_EQ(log, (Log{"late:create", "late:enable", "late:first", "late:update", "late:late"}));
}

TEST(SceneLifecycle, DestroyingParentAndChildInOneFrameIsSafe) {
    Log log;
    Scene scene;
    auto& parent = scene.CreateObject("p");
    parent.AddComponent<Recorder>(log, "p");
    auto& child = parent.CreateChild("c");
    child.AddComponent<Recorder>(log, "c");
    // Both are queued, though the parent would take the child along; each may log disable and
    // destroy just once.
    parent.Destroy();
    child.Destroy();
    log.clear();
    scene.Step(0.1f);
    // Children go first, as their parent still exists for them.
    EXPECT_EQ(log, (Log{"p:first", "c:first", "p:update", "c:update", "p:late", "c:late", "c:disable",
                        "c:destroy", "p:disable", "p:destroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST(SceneTransform, WorldPositionFollowsParentTransform) {
    Scene scene;
    auto& parent = scene.CreateObject("p");
    parent.SetLocalPosition({10, 0});
    parent.SetLocalScale({2, 2, 1});
    auto& child = parent.CreateChild("c");
    child.SetLocalPosition({1, 1});
    // The parent's scale applies before its offset: x is 10 + 2 * 1 = 12 and y is 0 + 2 * 1 = 2.
    EXPECT_EQ(child.WorldPosition(), (Vec3{12, 2, 0}));
    // The inverse of the same sum: (14 - 10) / 2 = 2 and (4 - 0) / 2 = 2.
    child.SetWorldPosition({14, 4});
    EXPECT_EQ(child.LocalPosition(), (Vec3{2, 2, 0}));
    // Detaching keeps the world position, so the local one takes up what the parent contributed,
    // and the child becomes a second root.
    child.SetParent(nullptr);
    EXPECT_EQ(child.WorldPosition(), (Vec3{14, 4, 0}));
    EXPECT_EQ(scene.Roots().size(), 2u);
}
