/*
 * Checks the prompt shown when the connection fails, driven through the handler it installs in
 * StaticEventsManager. The fixture builds a small scene with a loading screen, the prompt and its
 * two buttons. It counts quit requests and records panel state events, so a test can tell hiding
 * the prompt from leaving the app.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ConnectionProblemPrompt.h"
#include "core/LoadingController.h"
#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"

using namespace Mirewick;

namespace {

struct ConnectionPromptFixture : ::testing::Test {
    ConnectionPromptFixture() {
        // Comes before the components are added, because the prompt's handler and the panel
        // subscription below both live in StaticEventsManager.
        StaticEventsManager::Initialize();
        loadingUi = &scene.CreateObject("UILoading");
        loading = &scene.CreateObject("Loading").AddComponent<LoadingController>(loadingUi);
        promptUi = &scene.CreateObject("ConnectionPrompt");
        retry = &promptUi->CreateChild("Retry").AddComponent<Engine::UiButton>();
        quit = &promptUi->CreateChild("Quit").AddComponent<Engine::UiButton>();
        prompt = &scene.CreateObject("ConnectionProblemPrompt")
                      .AddComponent<ConnectionProblemPrompt>(promptUi, retry, quit);
        // Replaces the real quit with a counter, so the test program keeps running after a click.
        prompt->SetQuitApplication([this] { ++quits; });
        panelSub = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool s) { panelRaises.push_back(s); });
    }

    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene};
    Engine::SceneObject* loadingUi = nullptr;
    LoadingController* loading = nullptr;
    Engine::SceneObject* promptUi = nullptr;
    Engine::UiButton* retry = nullptr;
    Engine::UiButton* quit = nullptr;
    ConnectionProblemPrompt* prompt = nullptr;
    int quits = 0;
    std::vector<bool> panelRaises;
    // Members are destroyed in reverse order, so the subscription goes before the vector its
    // callback writes to.
    Engine::Subscription panelSub;
};

}  // namespace

TEST_F(ConnectionPromptFixture, TheClockShowsAndHidesItThroughTheInstalledHandler) {
    ASSERT_TRUE(StaticEventsManager::ShowConnectionFailedPrompt);
    EXPECT_FALSE(promptUi->IsActiveSelf());

    StaticEventsManager::ShowConnectionFailedPrompt(true);
    EXPECT_TRUE(promptUi->IsActiveSelf());
    StaticEventsManager::ShowConnectionFailedPrompt(false);
    EXPECT_FALSE(promptUi->IsActiveSelf());
    EXPECT_EQ(panelRaises, (std::vector<bool>{true, false}));
}

TEST_F(ConnectionPromptFixture, RetryOnlyHidesThePrompt) {
    StaticEventsManager::ShowConnectionFailedPrompt(true);
    ASSERT_TRUE(retry->Click());
    EXPECT_FALSE(promptUi->IsActiveSelf());
    EXPECT_EQ(quits, 0);
    // Retry must leave the handler installed, or this second call would have no prompt to show.
    StaticEventsManager::ShowConnectionFailedPrompt(true);  // the next failed attempt
    EXPECT_TRUE(promptUi->IsActiveSelf());
}

TEST_F(ConnectionPromptFixture, QuitEndsTheAppWhileStillOnTheLoadingScreen) {
    loading->ShowingLoading();
    StaticEventsManager::ShowConnectionFailedPrompt(true);
    ASSERT_TRUE(loadingUi->IsActiveSelf());
    ASSERT_TRUE(quit->Click());
    EXPECT_EQ(quits, 1);
}

TEST_F(ConnectionPromptFixture, HidingWhenNotShownLeavesOtherPanelsBusy) {
    // A successful resync while the shop is open must not announce a closed panel.
    StaticEventsManager::ShowConnectionFailedPrompt(false);
    // The prompt was already hidden, so no event may be raised, not even a false one.
    EXPECT_TRUE(panelRaises.empty());
}

TEST_F(ConnectionPromptFixture, TakesItsHandlerBackWhenDestroyed) {
    prompt->Object().Destroy();
    // The driver advances once between Destroy and the check, which allows for a removal that
    // takes effect with the next step.
    driver.Advance(1);
    EXPECT_FALSE(StaticEventsManager::ShowConnectionFailedPrompt);
}
