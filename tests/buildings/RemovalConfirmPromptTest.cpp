/*
 * Checks the prompt that asks before an object is removed: what it asks, when its callback runs
 * and which busy states it reports. The fixture gives the prompt a text and two buttons from a
 * small scene, and the test fires the buttons' OnClick directly, so no input or layout takes part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/RemovalConfirmPrompt.h"
#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

using namespace Mirewick;

namespace {

struct RemovalPromptFixture : ::testing::Test {
    RemovalPromptFixture() {
        StaticEventsManager::Initialize();
        root = &scene.CreateObject("Prompt");
        question = &root->CreateChild("Question").AddComponent<Engine::UiText>("", 40.0f);
        confirm = &root->CreateChild("Remove").AddComponent<Engine::UiButton>();
        cancel = &root->CreateChild("Keep").AddComponent<Engine::UiButton>();
        // Built last because the prompt takes the pointers to the widgets created above.
        prompt = &scene.CreateObject("Removal").AddComponent<RemovalConfirmPrompt>(root, question, confirm,
                                                                                   cancel);
        busy = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool b) { panelStates.push_back(b); });
    }
    Engine::Scene scene;
    Engine::SceneObject* root = nullptr;
    Engine::UiText* question = nullptr;
    Engine::UiButton* confirm = nullptr;
    Engine::UiButton* cancel = nullptr;
    RemovalConfirmPrompt* prompt = nullptr;
    std::vector<bool> panelStates;
    // Declared after panelStates, so it is destroyed before the vector its handler writes to.
    Engine::Subscription busy;
};

}  // namespace

TEST_F(RemovalPromptFixture, AsksNamingTheObjectAndRemovesOnlyOnConfirmation) {
    EXPECT_FALSE(prompt->IsShowing());
    int removed = 0;
    prompt->Ask("Lily Cafe", [&] { ++removed; });
    EXPECT_TRUE(prompt->IsShowing());
    EXPECT_EQ(question->Text(), "Remove Lily Cafe?");
    cancel->OnClick.Invoke();
    EXPECT_FALSE(prompt->IsShowing());
    EXPECT_EQ(removed, 0) << "Keep keeps it";
    // The callback given to Ask must not outlive the closing, whichever button closed it.
    confirm->OnClick.Invoke();
    EXPECT_EQ(removed, 0) << "a stray press after closing removes nothing";

    prompt->Ask("Red Toadstool", [&] { ++removed; });
    EXPECT_EQ(question->Text(), "Remove Red Toadstool?");
    confirm->OnClick.Invoke();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(prompt->IsShowing());
    confirm->OnClick.Invoke();
    EXPECT_EQ(removed, 1) << "once only";
    // Each of the two rounds adds one true and one false; the stray presses on a closed prompt add
    // nothing.
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false, true, false})) << "busy while it shows";
}
