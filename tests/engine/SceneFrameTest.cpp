// The per-frame steps visit exactly what a walk over every component in creation order would
// reach, while components without per-frame work cost nothing.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

/// Does nothing per frame.
class Quiet : public Component {};

/// Counts its updates and late updates; an action may run inside its update.
class Ticker : public Component {
public:
    explicit Ticker(int id, std::vector<int>* visits = nullptr) : id(id), _visits(visits) {}
    int id;
    int updates = 0;
    int lateUpdates = 0;
    bool started = false;
    std::function<void()> onUpdate;

protected:
    void OnFirstFrame() override { started = true; }
    void OnUpdate(float) override {
        ++updates;
        if (_visits) {
            _visits->push_back(id);
        }
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnLateUpdate(float) override { ++lateUpdates; }

private:
    std::vector<int>* _visits;
};

/// Only a late update.
class LateOnly : public Component {
public:
    int lateUpdates = 0;

protected:
    void OnLateUpdate(float) override { ++lateUpdates; }
};

struct FrameFixture : ::testing::Test {
    Scene scene;
    std::vector<int> visits;

    std::vector<Ticker*> MakeTickers(int count) {
        std::vector<Ticker*> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(&scene.CreateObject("t" + std::to_string(i)).AddComponent<Ticker>(i, &visits));
        }
        return out;
    }
};

}  // namespace

TEST_F(FrameFixture, ComponentsWithoutPerFrameWorkLeaveTheUpdateStep) {
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = scene.CreateObject("idle");
        o.AddComponent<Quiet>();
        o.AddComponent<BoxCollider2D>();
    }
    auto& ticker = scene.CreateObject("ticker").AddComponent<Ticker>(0);
    auto& late = scene.CreateObject("late").AddComponent<LateOnly>();
    EXPECT_EQ(scene.UpdatingCount(), 202u);  // not known before their first frame
    scene.Step(DT);
    EXPECT_EQ(scene.UpdatingCount(), 1u);
    EXPECT_EQ(ticker.updates, 1);
    EXPECT_EQ(late.lateUpdates, 1);
    // Disabled and enabled again: still nothing to visit for the quiet ones.
    for (const auto& root : scene.Roots()) {
        root->SetActive(false);
        root->SetActive(true);
    }
    scene.Step(DT);
    EXPECT_EQ(scene.UpdatingCount(), 1u);
    EXPECT_EQ(ticker.updates, 2);
    EXPECT_EQ(late.lateUpdates, 2);
    EXPECT_EQ(scene.ComponentCount(), 202u);
}

TEST_F(FrameFixture, DisabledComponentsAreNotVisitedAndComeBackInCreationOrder) {
    auto t = MakeTickers(4);
    scene.Step(DT);
    t[1]->SetEnabled(false);
    t[2]->Object().SetActive(false);
    visits.clear();
    scene.Step(DT);
    EXPECT_EQ(visits, (std::vector<int>{0, 3}));
    EXPECT_EQ(scene.UpdatingCount(), 2u);
    t[2]->Object().SetActive(true);
    t[1]->SetEnabled(true);
    visits.clear();
    scene.Step(DT);
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(FrameFixture, ChangesDuringTheStepActAsOnAWalkInCreationOrder) {
    auto t = MakeTickers(5);
    scene.Step(DT);
    t[1]->SetEnabled(false);
    t[3]->SetEnabled(false);
    // t2 enables one behind it (its turn is past) and one ahead (its turn is still to come), and
    // disables t4 before its turn.
    t[2]->onUpdate = [&] {
        t[1]->SetEnabled(true);
        t[3]->SetEnabled(true);
        t[4]->SetEnabled(false);
    };
    visits.clear();
    scene.Step(DT);
    EXPECT_EQ(visits, (std::vector<int>{0, 2, 3}));
    t[2]->onUpdate = nullptr;
    t[4]->SetEnabled(true);
    visits.clear();
    scene.Step(DT);
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(FrameFixture, AComponentLeavingAndRejoiningWithinTheStepIsVisitedOnce) {
    auto t = MakeTickers(3);
    scene.Step(DT);
    t[0]->onUpdate = [&] {
        for (int i = 0; i < 3; ++i) {
            t[2]->SetEnabled(false);
            t[2]->SetEnabled(true);
        }
    };
    visits.clear();
    scene.Step(DT);
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2}));
}

// Scripted changes of enabled and active flags from inside updates, checked against what a walk
// over every component in creation order sees: each component's turn comes right after the
// update of the last one before it, and it is updated exactly when it is started, enabled and
// active at that moment.
TEST_F(FrameFixture, RandomChangesDuringUpdatesMatchAWalkInCreationOrder) {
    constexpr int COUNT = 40;
    std::mt19937 rng(20260512);
    std::vector<SceneObject*> parents;
    for (int i = 0; i < 8; ++i) {
        parents.push_back(&scene.CreateObject("group" + std::to_string(i)));
    }
    std::vector<Ticker*> t;
    for (int i = 0; i < COUNT; ++i) {
        SceneObject& o =
            scene.CreateObject("t" + std::to_string(i), parents[std::size_t(i) % parents.size()]);
        t.push_back(&o.AddComponent<Ticker>(i, &visits));
    }
    std::vector<std::vector<bool>> snapshots;  // after each update of the frame; [0]: at its start
    auto snapshot = [&] {
        std::vector<bool> due(COUNT);
        for (int i = 0; i < COUNT; ++i) {
            due[std::size_t(i)] = t[std::size_t(i)]->started && t[std::size_t(i)]->IsActiveAndEnabled();
        }
        snapshots.push_back(due);
    };
    std::uniform_int_distribution<int> pick(0, COUNT - 1);
    std::uniform_int_distribution<int> group(0, int(parents.size()) - 1);
    std::uniform_int_distribution<int> action(0, 9);
    for (Ticker* ticker : t) {
        ticker->onUpdate = [&] {
            switch (action(rng)) {
                case 0:
                case 1:
                    t[std::size_t(pick(rng))]->SetEnabled(false);
                    break;
                case 2:
                case 3:
                    t[std::size_t(pick(rng))]->SetEnabled(true);
                    break;
                case 4:
                    parents[std::size_t(group(rng))]->SetActive(false);
                    break;
                case 5:
                    parents[std::size_t(group(rng))]->SetActive(true);
                    break;
                case 6:
                    t[std::size_t(pick(rng))]->Object().SetActive(action(rng) < 5);
                    break;
                default:
                    break;
            }
            snapshot();
        };
    }
    int checkedFrames = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // Between frames some come back, so the step always has work.
        for (int k = 0; k < 3; ++k) {
            t[std::size_t(pick(rng))]->SetEnabled(true);
            parents[std::size_t(group(rng))]->SetActive(true);
            t[std::size_t(pick(rng))]->Object().SetActive(true);
        }
        visits.clear();
        snapshots.clear();
        scene.Step(DT);
        // The state at the start of the step is not recorded, so each frame is checked from its
        // first visit on.
        if (frame == 0 || visits.empty()) {
            continue;
        }
        ++checkedFrames;
        for (std::size_t v = 1; v < visits.size(); ++v) {
            ASSERT_LT(visits[v - 1], visits[v]) << "frame " << frame;
        }
        std::size_t last = 0;  // index into visits of the last visit before the component
        for (int c = visits.front() + 1; c < COUNT; ++c) {
            while (last + 1 < visits.size() && visits[last + 1] < c) {
                ++last;
            }
            const bool visited = last + 1 < visits.size() && visits[last + 1] == c;
            ASSERT_EQ(visited, bool(snapshots[last][std::size_t(c)]))
                << "frame " << frame << " component " << c;
        }
    }
    EXPECT_GT(checkedFrames, 200);
}
