// Routines belong to their component: each owner stops only its own, and an owner that cannot
// run them (inactive, destroyed) refuses new ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

constexpr float DT = 0.25f;

class Host : public Component {};

Routine Ticks(int& count) {
    for (;;) {
        ++count;
        co_await WaitNextFrame{};
    }
}

/// Starts a routine from its destroy callback, which must be refused.
/// The count lives outside the component, which is freed once the frame ends.
class LateStarter : public Component {
public:
    explicit LateStarter(int& ran) : _ran(ran) {}

protected:
    void OnDestroy() override { StartRoutine(Ticks(_ran)); }

private:
    int& _ran;
};

}  // namespace

TEST(RoutineOwnership, InactiveOwnersRefuseNewRoutines) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("panel");
    Host& host = parent.CreateChild("button").AddComponent<Host>();
    parent.SetActive(false);
    int count = 0;
    LogCapture log;
    const RoutineHandle h = host.StartRoutine(Ticks(count));
    EXPECT_EQ(count, 0);  // not even run to its first wait
    EXPECT_FALSE(h);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine not started: button is inactive"));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);

    // A disabled component on an active object keeps running routines.
    parent.SetActive(true);
    host.SetEnabled(false);
    const RoutineHandle running = host.StartRoutine(Ticks(count));
    scene.Step(DT);
    EXPECT_TRUE(running.IsRunning());
    EXPECT_EQ(count, 2);
}

TEST(RoutineOwnership, DestroyedOwnersRefuseNewRoutines) {
    Scene scene;
    SceneObject& o = scene.CreateObject("starter");
    int ran = 0;
    o.AddComponent<LateStarter>(ran);
    LogCapture log;
    o.Destroy();
    scene.Step(DT);
    scene.Step(DT);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine not started: starter is destroyed"));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST(RoutineOwnership, StoppingOneOwnerLeavesTheOthersRunning) {
    Scene scene;
    std::vector<Host*> hosts;
    std::vector<int> counts(50, 0);
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 50; ++i) {
        hosts.push_back(&scene.CreateObject("h" + std::to_string(i)).AddComponent<Host>());
        handles.push_back(hosts.back()->StartRoutine(Ticks(counts[std::size_t(i)])));
        hosts.back()->StartRoutine(Ticks(counts[std::size_t(i)]));
    }
    EXPECT_EQ(scene.Routines().RunningCount(), 100u);
    hosts[7]->StopAllRoutines();
    hosts[8]->Object().SetActive(false);
    hosts[9]->Object().Destroy();
    handles[10].Stop();
    scene.Step(DT);
    EXPECT_EQ(scene.Routines().RunningCount(), 100u - 2 * 3 - 1);
    for (int i = 0; i < 50; ++i) {
        // The destroyed one ran through the frame at whose end it went.
        const int expected = i == 7 || i == 8 ? 2 : i == 10 ? 3 : 4;
        EXPECT_EQ(counts[std::size_t(i)], expected) << i;
    }
    // Owners start new ones after their old ones went.
    hosts[7]->StartRoutine(Ticks(counts[7]));
    scene.Step(DT);
    EXPECT_EQ(counts[7], 4);
    EXPECT_EQ(scene.Routines().RunningCount(), 94u);
}
