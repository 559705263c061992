/*
 * Checks that a component turns building events into a single progress report, delivered on the
 * next frame. The fixture records the reports, puts the component in a bare scene and steps that
 * scene by hand, so a test can look at the state between the event and the frame that reports it.
 * The report carries the requirement kind handed to the component at creation.
 */
#include "milestones/BuildingCountProgressReporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

using Mirewick::StaticEventsManager;
using MapObjectId = Mirewick::World::IMapObject::MapObjectId;

namespace {

class BuildingCountProgressReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticEventsManager::Initialize();
        reportsSub = StaticMilestoneManager::UpdateRequirementProgress.Subscribe(
            [this](const std::string& id) { reports.push_back(id); });
        reporter = &scene.CreateObject("BuildingCountProgressReporter")
                        .AddComponent<BuildingCountProgressReporter>("Requirement_BuildingCount");
        // One frame passes before any event, so the steps in the tests deliver reports and not the
        // component's first frame.
        scene.Step(DT);
    }

    static constexpr float DT = 1.0f / 60.0f;
    Engine::Scene scene;
    BuildingCountProgressReporter* reporter = nullptr;
    std::vector<std::string> reports;
    // Declared last and so destroyed first, before the vector its handler appends to.
    Engine::Subscription reportsSub;
};

TEST_F(BuildingCountProgressReporterTest, EveryKindOfBuildingChangeIsReportedOnceOnTheNextFrame) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"finished", [] { StaticEventsManager::OnBuildingBuilded.Invoke(nullptr); }},
        {"loaded", [] { StaticEventsManager::OnBuildingLoaded.Invoke({}); }},
        {"upgraded", [] { StaticEventsManager::OnInitializeUpgradeBuilding.Invoke(nullptr); }},
        {"removed",
         [] {
             StaticEventsManager::OnBuildingEdited.Invoke("B1", {2, 3}, true, MapObjectId::Building);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // All four changes share one scene and one reporter, so each starts from an empty record.
        reports.clear();
        change();
        // Not yet: the player data recounts the town in its own handlers of the same event.
        EXPECT_TRUE(reports.empty());
        EXPECT_TRUE(reporter->IsReportPending());
        scene.Step(DT);
        EXPECT_EQ(reports, std::vector<std::string>{"Requirement_BuildingCount"});
        EXPECT_FALSE(reporter->IsReportPending());
        // A second frame without a new event shows that the pending report was used up and not
        // repeated.
        scene.Step(DT);
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(BuildingCountProgressReporterTest, ManyChangesInOneFrameMakeOneReport) {
    for (int i = 0; i < 50; ++i) {
        StaticEventsManager::OnBuildingBuilded.Invoke(nullptr);
    }
    StaticEventsManager::OnBuildingLoaded.Invoke({});
    scene.Step(DT);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(BuildingCountProgressReporterTest, MovingABuildingOrRemovingADecorationIsNoChange) {
    // Each event misses one condition: this one concerns a building but its flag is false, the
    // next has the flag set but concerns a decoration.
    StaticEventsManager::OnBuildingEdited.Invoke("B1", {4, 4}, false, MapObjectId::Building);
    StaticEventsManager::OnBuildingEdited.Invoke("D1", {4, 4}, true, MapObjectId::Decoration);
    scene.Step(DT);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
