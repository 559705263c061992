// The scene tree's bookkeeping: children kept in order while objects come and go, destruction of
// many objects at once, and world transforms kept until something above them changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

std::vector<std::string> Names(const ChildList& list) {
    std::vector<std::string> out;
    for (const auto& child : list) {
        out.push_back(child->Name());
    }
    return out;
}

/// Logs its destruction, and may destroy or move others from its callbacks.
class Mortal : public Component {
public:
    Mortal(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    SceneObject* destroyOnDestroy = nullptr;

protected:
    void OnDestroy() override {
        _log.push_back(_name);
        if (destroyOnDestroy) {
            destroyOnDestroy->Destroy();
        }
    }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

/// The world position worked out from the local transforms, with nothing kept.
Vec3 FreshWorldPosition(const SceneObject& o) {
    return o.Parent() ? o.Parent()->LocalToWorld(o.LocalPosition()) : o.LocalPosition();
}

}  // namespace

TEST(SceneChildren, TakingChildrenOutKeepsTheOthersInOrder) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& elsewhere = scene.CreateObject("elsewhere");
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 50; ++i) {
        kids.push_back(&parent.CreateChild("c" + std::to_string(i)));
    }
    // Every third one moves away, the last one too.
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        if (i % 3 == 0 || i == 49) {
            kids[std::size_t(i)]->SetParent(&elsewhere);
        } else {
            expected.push_back("c" + std::to_string(i));
        }
    }
    EXPECT_EQ(parent.Children().size(), expected.size());
    EXPECT_EQ(Names(parent.Children()), expected);
    EXPECT_EQ(parent.Children().back()->Name(), "c47");
    EXPECT_EQ(kids[4]->SiblingIndex(), 2);  // after c1, c2
    EXPECT_EQ(parent.Children()[2].get(), kids[4]);
    EXPECT_EQ(elsewhere.Children().size(), 18u);
    EXPECT_EQ(elsewhere.Children().front()->Name(), "c0");

    // New children go last; a moved one can be put anywhere.
    SceneObject& fresh = parent.CreateChild("fresh");
    EXPECT_EQ(parent.Children().back().get(), &fresh);
    fresh.SetSiblingIndex(0);
    EXPECT_EQ(parent.Children().front().get(), &fresh);
    EXPECT_EQ(kids[1]->SiblingIndex(), 1);
    kids[1]->SetSiblingIndex(1000);
    EXPECT_EQ(parent.Children().back().get(), kids[1]);
}

TEST(SceneChildren, DepthFirstOrderFollowsTheTree) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& a1 = a.CreateChild("a1");
    SceneObject& a1x = a1.CreateChild("a1x");
    SceneObject& a2 = a.CreateChild("a2");
    SceneObject& b = scene.CreateObject("b");
    EXPECT_TRUE(SceneObject::PrecedesInTree(a, a1));
    EXPECT_TRUE(SceneObject::PrecedesInTree(a1x, a2));
    EXPECT_TRUE(SceneObject::PrecedesInTree(a2, b));
    EXPECT_FALSE(SceneObject::PrecedesInTree(b, a1x));
    EXPECT_FALSE(SceneObject::PrecedesInTree(a1, a1));
    a2.SetSiblingIndex(0);
    EXPECT_TRUE(SceneObject::PrecedesInTree(a2, a1x));
    a1x.SetParent(&b);
    EXPECT_TRUE(SceneObject::PrecedesInTree(b, a1x));
    EXPECT_TRUE(SceneObject::PrecedesInTree(a1, a1x));
}

TEST(SceneDestruction, ManySiblingsGoAtOnceWithTheirSubtreesAndWhatTheirCallbacksDestroy) {
    std::vector<std::string> log;
    Scene scene;
    SceneObject& herd = scene.CreateObject("herd");
    SceneObject& bystander = scene.CreateObject("bystander");
    bystander.AddComponent<Mortal>(log, "bystander");
    std::vector<SceneObject*> frogs;
    for (int i = 0; i < 300; ++i) {
        SceneObject& frog = herd.CreateChild("frog" + std::to_string(i));
        frog.AddComponent<Mortal>(log, "frog" + std::to_string(i));
        frog.CreateChild("body").AddComponent<Mortal>(log, "body" + std::to_string(i));
        frogs.push_back(&frog);
    }
    // The last frog's destruction takes a bystander with it; an odd frog's body is destroyed on
    // its own as well (its frog takes it anyway).
    frogs.back()->GetComponent<Mortal>()->destroyOnDestroy = &bystander;
    for (int i = 0; i < 300; i += 2) {
        frogs[std::size_t(i)]->Destroy();
    }
    frogs[1]->Children().front()->Destroy();
    frogs[1]->Destroy();
    frogs.back()->Destroy();
    scene.Step(DT);
    // 150 even frogs, frog1 and frog299 with their bodies, then the bystander in the next round.
    EXPECT_EQ(log.size(), 2u * 152u + 1u);
    EXPECT_EQ(log[0], "body0");  // children first
    EXPECT_EQ(log[1], "frog0");
    EXPECT_EQ(log.back(), "bystander");
    EXPECT_EQ(herd.Children().size(), 148u);
    EXPECT_EQ(herd.Children().front()->Name(), "frog3");
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(scene.ComponentCount(), 2u * 148u);
    EXPECT_EQ(scene.ObjectCount(), 1u + 2u * 148u);
}

TEST(SceneTransform, KeptWorldValuesFollowEveryChangeAbove) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = root.CreateChild("mid");
    SceneObject& leaf = mid.CreateChild("leaf");
    SceneObject& other = scene.CreateObject("other");
    root.SetLocalPosition({10, 0});
    mid.SetLocalScale({2, 2, 1});
    leaf.SetLocalPosition({1, 1});
    EXPECT_EQ(leaf.WorldPosition(), (Vec3{12, 2, 0}));
    const std::uint32_t version = leaf.TransformVersion();

    // Unrelated changes and setting the same value keep what was worked out.
    other.SetLocalPosition({5, 5});
    mid.SetLocalScale({2, 2, 1});
    EXPECT_EQ(leaf.TransformVersion(), version);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"root moves",
         [&] {
             root.SetLocalPosition({-3, 4});
         }},
        {"mid scales",
         [&] {
             mid.SetLocalScale({0.5f, 3, 1});
         }},
        {"root turns", [&] { root.SetLocalRotation(30.0f); }},
        {"leaf moves in world",
         [&] {
             leaf.SetWorldPosition({1, 2});
         }},
        {"mid changes parent", [&] { mid.SetParent(&other); }},
        {"mid changes parent keeping its local place", [&] { mid.SetParent(&root, false); }},
    };
    for (const Change& c : changes) {
        const std::uint32_t before = leaf.TransformVersion();
        c.apply();
        EXPECT_NE(leaf.TransformVersion(), before) << c.what;
        const Vec3 fresh = FreshWorldPosition(leaf);
        EXPECT_EQ(leaf.WorldPosition(), fresh) << c.what;
        // As the recursive definitions associate: the leaf's own value times (or plus) the rest.
        const SceneObject& top = *mid.Parent();
        EXPECT_EQ(leaf.WorldRotation(),
                  leaf.LocalRotation() + (mid.LocalRotation() + (top.LocalRotation() + 0.0f)))
            << c.what;
        const Vec3 l = leaf.LocalScale(), m = mid.LocalScale(), t = top.LocalScale();
        EXPECT_EQ(leaf.WorldScale(), (Vec3{l.x * (m.x * t.x), l.y * (m.y * t.y), l.z * (m.z * t.z)}))
            << c.what;
    }
}

TEST(SceneTransform, AChangeBelowAnUnreadObjectStillReachesWhatWasRead) {
    // A parent whose own world values were never asked for must still pass a change down to
    // a child whose values were.
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = root.CreateChild("mid");
    SceneObject& leaf = mid.CreateChild("leaf");
    EXPECT_EQ(leaf.WorldPosition(), (Vec3{0, 0, 0}));
    root.SetLocalPosition({1, 0});
    EXPECT_EQ(leaf.WorldPosition(), (Vec3{1, 0, 0}));
    mid.SetLocalPosition({0, 1});
    root.SetLocalPosition({2, 0});
    EXPECT_EQ(leaf.WorldPosition(), (Vec3{2, 1, 0}));
    EXPECT_EQ(mid.WorldPosition(), (Vec3{2, 1, 0}));
}
