/*
 * Drives the exit prompt from the back key to the end of the application. The fixture builds a
 * scene with an input service, a prompt with one confirm and two cancel buttons, and the
 * ExitGameListener, then replaces saving, flushing and quitting with callbacks that log to one
 * list, so their order can be compared. Frame() plays one input frame. The tests cover when a back
 * press may open the prompt, what cancelling undoes, the save, flush, quit order on confirming,
 * and how a BackKeyStack closes open panels before the prompt appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/BackKeyClosable.h"
#include "core/BackKeyStack.h"
#include "core/ExitGameListener.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "persistence/StaticJsonPrefs.h"

using namespace Mirewick;
using Mirewick::World::ExitGameListener;
using Mirewick::World::PlayerDataEvents;

namespace {

struct ExitGameFixture : ::testing::Test {
    // The event channels and the input service are set up before the listener component is added,
    // so both are there when it is created. Initialize() on the listener is left to the tests,
    // because one of them checks the time before it.
    ExitGameFixture() {
        StaticEventsManager::Initialize();
        scene.SetService<Engine::Input>(&input);
        promptUi = &scene.CreateObject("ExitPrompt");
        confirm = &promptUi->CreateChild("ConfirmExit").AddComponent<Engine::UiButton>();
        cancelNo = &promptUi->CreateChild("CancelExit").AddComponent<Engine::UiButton>();
        cancelClose = &promptUi->CreateChild("CloseExit").AddComponent<Engine::UiButton>();
        listener = &scene.CreateObject("ExitGameListener")
                        .AddComponent<ExitGameListener>(promptUi, &sfxOpen, &sfxClose);
        listener->SetButtons(confirm, {cancelNo, cancelClose});
        // The returned bool tells the listener whether the write succeeded; a later test returns
        // false to reach the error path.
        listener->SetFlushSaveStore([this] {
            calls.push_back("flush");
            return true;
        });
        listener->SetQuitApplication([this] { calls.push_back("quit"); });
        PlayerDataEvents::SaveAllData = [this] { calls.push_back("save"); };

        // Raises made by a test itself on this channel land in panelRaises too, not just those of
        // the listener.
        panelSub = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool s) { panelRaises.push_back(s); });
        soundSub = StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const SO_ID* id) { sounds.push_back(id->ID); });
    }
    // SaveAllData is static and its callback holds this fixture's address, so it must be emptied
    // before the fixture goes; a later call would write into a destroyed list.
    ~ExitGameFixture() override { PlayerDataEvents::SaveAllData = nullptr; }

    // The order matters: BeginFrame drops the press of the frame before, the new press follows,
    // and then the scene steps and sees it. Pressing before BeginFrame would lose the press.
    void Frame(bool back = false) {
        input.BeginFrame();
        if (back) {
            input.PressBack();
        }
        driver.Advance(1);
    }

    Engine::Scene scene;
    // Holds a reference to the scene, which therefore has to be declared first.
    Engine::FixedStepDriver driver{scene};
    Engine::Input input;
    SO_ID sfxOpen{"Sfx_Open"};
    SO_ID sfxClose{"Sfx_Close"};
    Engine::SceneObject* promptUi = nullptr;
    Engine::UiButton* confirm = nullptr;
    Engine::UiButton* cancelNo = nullptr;
    Engine::UiButton* cancelClose = nullptr;
    ExitGameListener* listener = nullptr;
    std::vector<std::string> calls;
    std::vector<bool> panelRaises;
    std::vector<std::string> sounds;
    // The subscriptions are declared last so that they are destroyed first, while the lists their
    // callbacks write to still exist.
    Engine::Subscription panelSub;
    Engine::Subscription soundSub;
};

struct BusyChannel {
    std::string name;
    Engine::EventList<bool>* channel;
};

[[maybe_unused]] void PrintTo(const BusyChannel& c, std::ostream* os) {
    *os << c.name;
}

// ExitGameFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
struct ExitBusyTest : ExitGameFixture, ::testing::WithParamInterface<BusyChannel> {};

}  // namespace

TEST_P(ExitBusyTest, BackKeyDoesNothingWhileBusy) {
    listener->Initialize();
    GetParam().channel->Invoke(true);
    Frame(true);
    EXPECT_FALSE(promptUi->IsActiveSelf());
    EXPECT_TRUE(sounds.empty());

    // The same press works once the channel is lowered, which shows that the busy state held it
    // back and not a missing connection.
    GetParam().channel->Invoke(false);
    Frame(true);
    EXPECT_TRUE(promptUi->IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    EachBusyChannel, ExitBusyTest,
    ::testing::Values(BusyChannel{"PanelOpen", &StaticEventsManager::OnPanelActiveStateChange},
                      BusyChannel{"Editing", &StaticEventsManager::OnEditingModeStateChanged},
                      BusyChannel{"DrawingPonds", &StaticEventsManager::OnLandscapingMode}),
    [](const ::testing::TestParamInfo<BusyChannel>& info) { return info.param.name; });

TEST_F(ExitGameFixture, BackKeyShowsThePromptAsAnOpenPanel) {
    int animations = 0;
    listener->SetOpeningAnimation([&] { ++animations; });
    listener->Initialize();
    EXPECT_FALSE(promptUi->IsActiveSelf());
    Frame(true);
    EXPECT_TRUE(promptUi->IsActiveSelf());
    EXPECT_TRUE(listener->IsPromptShowing());
    EXPECT_EQ(panelRaises, (std::vector<bool>{true}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Sfx_Open"}));
    EXPECT_EQ(animations, 1);
}

// There is no BackKeyStack in this scene, so the second press has no button to click. In the last
// test, where the Stay button is on a stack, the same press closes the prompt.
TEST_F(ExitGameFixture, SecondBackPressDoesNothingWhileThePromptIsOpen) {
    listener->Initialize();
    Frame(true);
    Frame();
    Frame(true);
    EXPECT_EQ(panelRaises, (std::vector<bool>{true}));
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ExitGameFixture, OnlyTheFrameOfThePressCounts) {
    listener->Initialize();
    // Spelled out instead of calling Frame(true), because a second BeginFrame has to fall between
    // the press and the step.
    input.BeginFrame();
    input.PressBack();
    input.BeginFrame();  // the press belonged to an earlier frame
    driver.Advance(1);
    EXPECT_FALSE(promptUi->IsActiveSelf());
}

TEST_F(ExitGameFixture, EveryCancelButtonHidesThePromptAndFreesTheBackKey) {
    listener->Initialize();
    for (Engine::UiButton* cancel : {cancelNo, cancelClose}) {
        // Cleared per round so that the exact comparisons below see one opening and one closing.
        // The second round can open the prompt only if the first cancel button released the back
        // key.
        panelRaises.clear();
        sounds.clear();
        Frame(true);
        ASSERT_TRUE(cancel->Click()) << cancel->WidgetName();
        EXPECT_FALSE(promptUi->IsActiveSelf());
        EXPECT_EQ(panelRaises, (std::vector<bool>{true, false}));
        EXPECT_EQ(sounds, (std::vector<std::string>{"Sfx_Open", "Sfx_Close"}));
        Frame();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(ExitGameFixture, BackKeyIsIgnoredUntilInitialized) {
    Frame(true);
    EXPECT_FALSE(promptUi->IsActiveSelf());
    EXPECT_TRUE(panelRaises.empty());
}

TEST_F(ExitGameFixture, ConfirmSavesThenWritesTheFilesThenQuits) {
    listener->Initialize();
    Frame(true);
    ASSERT_TRUE(confirm->Click());
    // Saving hands over the current data, flushing puts it on disk, and quitting ends the process.
    // Flushing before saving would write the older data, and anything after quitting might not
    // run.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "flush", "quit"}));
}

TEST_F(ExitGameFixture, StillQuitsWhenThereIsNoPlayerDataOrTheWriteFails) {
    // Both troubles are set up at once: with no save callback "save" is missing from the calls,
    // and the failed flush is logged as an error, yet "quit" still follows.
    PlayerDataEvents::SaveAllData = nullptr;
    listener->SetFlushSaveStore([this] {
        calls.push_back("flush");
        return false;
    });
    Engine::LogCapture log;
    listener->SaveAndExit();
    EXPECT_EQ(calls, (std::vector<std::string>{"flush", "quit"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not all be written"));
}

TEST_F(ExitGameFixture, PurchaseMadeJustBeforeQuittingIsOnDiskWhenTheAppEnds) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "mirewick-exit-save";
    // Clears what an earlier run may have left, since an old file would satisfy the existence
    // check below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    StaticJsonPrefs::Configure(folder.string(), "Hq3Lp");
    StaticJsonPrefs::InitializeData();

    listener->SetFlushSaveStore({});  // the store's own write
    PlayerDataEvents::SaveAllData = [] {
        StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 4200);
        StaticJsonPrefs::SaveCachedData();  // would only be written a second later
    };
    bool filesOnDiskAtQuit = false;
    // The check runs inside the quit callback because that is the last moment of a real run; a
    // file written after it would come too late.
    listener->SetQuitApplication([&] {
        filesOnDiskAtQuit =
            std::filesystem::exists(StaticJsonPrefs::FilePath(StaticJsonPrefs::FileKind::Int));
    });
    listener->SaveAndExit();
    EXPECT_TRUE(filesOnDiskAtQuit);
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());

    StaticJsonPrefs::Configure(folder.string(), "Hq3Lp");  // the next start
    // Loading again before reading checks the content of the files as well as their existence.
    StaticJsonPrefs::InitializeData();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 4200);
    // The store is static and outlives this test, so it is configured anew before its folder is
    // deleted.
    StaticJsonPrefs::Configure("", "Hq3Lp");
    std::filesystem::remove_all(folder);
}

// Runs without Initialize(), so the listener has to follow pause and resume from its creation on.
TEST_F(ExitGameFixture, AppPauseAndResumeBecomeAwayChannels) {
    std::vector<std::string> away;
    auto afk = StaticEventsManager::OnPlayerAFK.Subscribe([&] { away.push_back("afk"); });
    auto back = StaticEventsManager::OnPlayerBackFromAFK.Subscribe([&] { away.push_back("back"); });
    input.NotifyPause();
    input.NotifyResume();
    EXPECT_EQ(away, (std::vector<std::string>{"afk", "back"}));
}

TEST_F(ExitGameFixture, LeavesTheAppNotificationsWhenDestroyed) {
    listener->Object().Destroy();
    // Destroy() takes effect at the end of a frame, so one has to pass before the listeners are
    // counted.
    driver.Advance(1);
    EXPECT_FALSE(input.OnPause.HasListeners());
    EXPECT_FALSE(input.OnResume.HasListeners());
}

// The back key with panels on the stack, as the game wires it: each panel's close button joins
// while the panel shows.
TEST_F(ExitGameFixture, BackKeyClosesTheTopmostPanelFirstThenAsksAndThenStays) {
    BackKeyStack stack;
    scene.SetService<BackKeyStack>(&stack);
    std::vector<std::string> closed;
    std::vector<Engine::Subscription> closing;
    // Builds a hidden panel whose close button is on the stack while the panel shows. Clicking the
    // button logs the name and hides the root, which also takes the button off the stack. The name
    // is captured by copy because the parameter is gone by the time of the click.
    auto panel = [&](const std::string& name) {
        Engine::SceneObject& root = scene.CreateObject(name);
        auto& close = root.CreateChild("_close").AddComponent<Engine::UiButton>();
        BackKeyClosable::OnButton(close);
        closing.push_back(close.OnClick.Subscribe([&closed, &root, name] {
            closed.push_back(name);
            root.SetActive(false);
        }));
        root.SetActive(false);
        return &root;
    };
    Engine::SceneObject* shop = panel("shop");
    Engine::SceneObject* skip = panel("skip");
    // Of the two cancel buttons only this one joins, so the open prompt later adds one entry to
    // the stack.
    BackKeyClosable::OnButton(*cancelNo);
    listener->Initialize();
    Frame();
    EXPECT_EQ(stack.Size(), 0u) << "nothing open, nothing on the stack";

    // The order of showing sets the order on the stack: skip comes second and is therefore on top.
    shop->SetActive(true);
    skip->SetActive(true);
    EXPECT_EQ(stack.Size(), 2u);
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);  // as every panel does
    // The raised channel keeps the exit prompt away but does not stop the stack. The first press
    // takes its size from 2 to 1 by closing skip, the second to 0 by closing shop.
    Frame(true);
    EXPECT_EQ(closed, (std::vector<std::string>{"skip"})) << "the topmost first";
    EXPECT_FALSE(promptUi->IsActiveSelf());
    Frame(true);
    EXPECT_EQ(closed, (std::vector<std::string>{"skip", "shop"}));
    EXPECT_EQ(stack.Size(), 0u);
    // The panels here only hide themselves, so the test lowers the channel for them; otherwise the
    // next press would count as busy.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);

    Frame(true);
    EXPECT_TRUE(promptUi->IsActiveSelf()) << "the bare town offers to leave";
    EXPECT_EQ(stack.Size(), 1u) << "the prompt's Stay button joined";
    Frame(true);
    EXPECT_FALSE(promptUi->IsActiveSelf()) << "back on the exit prompt means stay";
    EXPECT_TRUE(calls.empty()) << "nothing saved, nothing quit";
}
