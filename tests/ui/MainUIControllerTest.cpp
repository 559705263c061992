/*
 * Drives a MainUIController through the static event channels and checks, after each change,
 * whether the object it was given is active. The fixture initializes the channels before the
 * controller, so tests start with a joined controller and raise events through small helpers.
 * Visibility follows three flags, editing, landscaping and tutorial; a direct show or hide holds
 * until a flag is next announced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "ui/MainUIController.h"

using namespace Mirewick;

namespace {

/// The main interface with its three reasons to step aside.
struct MainUIFixture : ::testing::Test {
    MainUIFixture() {
        StaticEventsManager::Initialize();
        controller = &scene.CreateObject("MainUIController").AddComponent<MainUIController>(&ui);
        controller->Initialize();
    }

    static void Editing(bool on) { StaticEventsManager::OnEditingModeStateChanged.Invoke(on); }
    static void Landscaping(bool on) { StaticEventsManager::OnLandscapingMode.Invoke(on); }
    static void Tutorial(bool on) { StaticEventsManager::OnPlayerUnderTutorialState.Invoke(on); }
    static void ShowMainUI(bool show) { StaticEventsManager::ShowMainUIState.Invoke(show); }
    bool Shown() const { return ui.IsActiveSelf(); }

    Engine::Scene scene;
    // Declared after scene, because its initializer creates the object there.
    Engine::SceneObject& ui = scene.CreateObject("MainUI");
    MainUIController* controller = nullptr;
};

struct Step {
    std::function<void()> change;
    bool shown;
};

}  // namespace

TEST_F(MainUIFixture, HidesWhileEditingAndComesBackAfter) {
    Editing(true);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(controller->IsShowing());
    Editing(false);
    EXPECT_TRUE(Shown());
}

TEST_F(MainUIFixture, StaysHiddenWhileAnyReasonHolds) {
    // Each row raises one flag event and gives the visibility expected right after it. The flags
    // overlap, so the interface returns only at the last row, when all three are off.
    const std::vector<Step> steps = {
        {[] { Tutorial(true); }, false},
        {[] { Editing(true); }, false},
        // Leaving edit mode while a tutorial runs keeps the interface hidden.
        {[] { Editing(false); }, false},
        {[] { Landscaping(true); }, false},
        {[] { Tutorial(false); }, false},
        {[] { Landscaping(false); }, true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        EXPECT_EQ(Shown(), steps[i].shown) << "after step " << i;
    }
}

TEST_F(MainUIFixture, ShowingOutrightLastsUntilTheNextChangeOfAReason) {
    Editing(true);
    ShowMainUI(true);
    EXPECT_TRUE(Shown());
    Landscaping(false);  // any change applies the rule again
    EXPECT_FALSE(Shown());

    // With no flag held the interface is back, so the hide that follows is seen to win over the
    // rule.
    Editing(false);
    ShowMainUI(false);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(controller->IsOnEditing());
}

TEST_F(MainUIFixture, HideMainUIShowsExactlyWhenFalse) {
    controller->HideMainUI(true);
    EXPECT_FALSE(Shown());
    controller->HideMainUI(false);
    EXPECT_TRUE(Shown());
}
