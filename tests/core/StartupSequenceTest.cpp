/*
 * Checks that start-up steps run in one fixed order whatever order they are registered in.
 * StartupScene builds a scene around SceneSetup and a StartupSequence and registers steps that log
 * their own names; the creation steps run when the build ends, the others with the first frames,
 * followed by the path scan and game-ready. The log is compared with order lists written out here.
 * Further tests cover absent steps, conditions that hold the sequence, refused registrations and
 * the rescan after edit mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/SceneSetup.h"
#include "core/StartupSequence.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticMilestoneManager.h"
#include "engine/Scene.h"

using namespace Mirewick;
using Mirewick::World::SceneSetup;

namespace {

using Names = std::vector<std::string>;

// The game's start-up order, written out on its own so that a change to the sequence's table
// shows up here. The first five run when the scene is created, the rest on its first frame.
const Names CREATION_ORDER = {
    "StaticJsonPrefs.InitializeData",         "NewTownReset.ClearBrokenOffOpening",
    "StaticEventsManager.Initialize",         "PlayerBankDepositSaveData.Initialize",
    "PlayerFoodcartTradeSaveData.Initialize", "StaticPlayerBusyState.Initialize",
};
// The names must match the sequence's own table to the letter, because Register() refuses a name
// it does not know.
const Names FIRST_FRAME_ORDER = {
    "StaticEventManager.LoadCommonEventData",
    "_dialogueData",
    "_statusUI",
    "_timerControl",
    "_inputListener",
    "_exitGameListener",
    "_shopController",
    "_upgradeBuildingPrompt",
    "StaticAnimalGuestManager.OnLoadData",
    "StaticMilestoneManager.OnLoadData",
    "_ftueManager",
    "_buildingCraftTutorial",
    "_tutorialManager",
    "_audioManager",
    "_settingManager",
    "_mainUIControl",
    "_gridSystem",
    "_frogInitializeSpawner",
    "_landscapingDrawBuilder",
    "_namingTown",
    "_videoPlayer",
    "_dialogueUI",
    "_expandMapPrompt",
    "_mapBuilder",
    "_playerData",
};
// Registered by the start-up component itself.
const Names BUILT_IN = {"StaticEventsManager.Initialize", "StaticPlayerBusyState.Initialize",
                        "StaticAnimalGuestManager.OnLoadData", "StaticMilestoneManager.OnLoadData"};

// Tests must not register these names themselves: SceneSetup already has, and a second
// registration is refused.
bool IsBuiltIn(const std::string& name) {
    return std::find(BUILT_IN.begin(), BUILT_IN.end(), name) != BUILT_IN.end();
}

/// A scene holding only the start-up component, which records every step it runs, the
/// path-finding scan and game-ready in one list.
struct StartupScene {
    // SceneSetup is given a reference to the sequence, so it is declared before the scene and
    // destroyed after it.
    StartupSequence sequence;
    Engine::Scene scene;
    SceneSetup* setup = nullptr;
    Names ran;
    // Declared after the log so that the subscriptions end before the list they write to is
    // destroyed.
    std::vector<Engine::Subscription> listeners;

    /// Registers `names` (each recording itself) while the scene is built, as the assemblies do.
    explicit StartupScene(const Names& names) {
        // The scope closes at the end of this constructor, and that is when the creation steps
        // run. Registering and subscribing must therefore happen inside it, or those steps would
        // be missed.
        Engine::SceneBuildScope build(scene);
        setup = &scene.CreateObject("SceneSetup").AddComponent<SceneSetup>(sequence);
        for (const std::string& name : names) {
            // The name is copied into the action, because the list passed in may be a temporary
            // that is gone before the step runs.
            EXPECT_TRUE(sequence.Register(name, [this, name] { ran.push_back(name); })) << name;
        }
        // The built-in load steps cannot log themselves, so their signals are listened to instead.
        // With scan and game-ready in the same list, one comparison covers the complete order.
        listeners.push_back(StaticAnimalGuestManager::OnLoadData.Subscribe(
            [this] { ran.push_back("StaticAnimalGuestManager.OnLoadData"); }));
        listeners.push_back(StaticMilestoneManager::OnLoadData.Subscribe(
            [this] { ran.push_back("StaticMilestoneManager.OnLoadData"); }));
        listeners.push_back(StaticAStar::OnMapScan.Subscribe([this] { ran.push_back("scan"); }));
        listeners.push_back(
            StaticEventsManager::OnGameReady.Subscribe([this] { ran.push_back("game ready"); }));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Step(1.0f / 60.0f);
        }
    }
};

// Keeps the order of what remains: the creation list loses its two Initialize entries and the
// first-frame list its two OnLoadData entries.
Names WithoutBuiltIns(const Names& names) {
    Names out;
    std::copy_if(names.begin(), names.end(), std::back_inserter(out),
                 [](const auto& n) { return !IsBuiltIn(n); });
    return out;
}

}  // namespace

TEST(StartupSequence, AnyRegistrationOrderRunsInTheFixedOrderWithThePlayerDataLast) {
    Names all = WithoutBuiltIns(CREATION_ORDER);
    const Names firstFrame = WithoutBuiltIns(FIRST_FRAME_ORDER);
    all.insert(all.end(), firstFrame.begin(), firstFrame.end());

    // The creation list is filtered because its built-in steps run without leaving a trace in the
    // log. The first-frame list is taken whole, since its built-in steps are seen through their
    // signals.
    Names expected = WithoutBuiltIns(CREATION_ORDER);
    expected.insert(expected.end(), FIRST_FRAME_ORDER.begin(), FIRST_FRAME_ORDER.end());
    expected.push_back("scan");
    expected.push_back("game ready");

    // Covers the correct order, its exact reverse and three shuffles; the fixed seeds make a
    // failure repeatable.
    std::vector<Names> orders = {all, Names(all.rbegin(), all.rend())};
    for (unsigned seed : {1u, 7u, 42u}) {
        Names shuffled = all;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        orders.push_back(shuffled);
    }
    for (const Names& order : orders) {
        StartupScene s(order);
        Names registered = CREATION_ORDER;
        registered.insert(registered.end(), FIRST_FRAME_ORDER.begin(), FIRST_FRAME_ORDER.end());
        // The names come back in the order of the sequence's table, with the built-in ones
        // included, however they were registered.
        EXPECT_EQ(s.sequence.RegisteredNames(), registered);
        // The creation steps ran when the build ended, before any frame.
        EXPECT_EQ(s.ran, WithoutBuiltIns(CREATION_ORDER));

        // More frames than start-up needs here, so a step that ran a second time would lengthen
        // the log and fail the comparison.
        s.Frames(3);
        EXPECT_EQ(s.ran, expected);
        EXPECT_TRUE(s.setup->IsGameReady());
        EXPECT_TRUE(s.sequence.Refusals().empty());
    }
}

TEST(StartupSequence, StepsWithoutAManagerAreSkipped) {
    // Registered in reverse on purpose: the gaps left by absent steps must not disturb the order
    // of the steps that are there.
    StartupScene s({"_playerData", "_gridSystem", "_statusUI"});
    s.Frames(3);
    // The guests' and milestones' load signals belong to the start-up itself and always run.
    EXPECT_EQ(s.ran,
              (Names{"_statusUI", "StaticAnimalGuestManager.OnLoadData", "StaticMilestoneManager.OnLoadData",
                     "_gridSystem", "_playerData", "scan", "game ready"}));
}

TEST(StartupSequence, NoManagerStartsUntilEveryConditionOfTheClockStepHolds) {
    StartupScene s({"_inputListener", "_timerControl", "_statusUI", "_playerData"});
    bool serverTime = false;
    bool backpack = false;
    // Both conditions are attached to the same step and add up; the second does not replace the
    // first. They read the local flags by reference, so the test can release them one at a time.
    ASSERT_TRUE(s.sequence.AwaitAfter("_timerControl", [&] { return serverTime; }));
    ASSERT_TRUE(s.sequence.AwaitAfter("_timerControl", [&] { return backpack; }));

    s.Frames(30);
    // The step waited on has itself run; what is held back begins with the one after it, and the
    // scan and game-ready wait too.
    EXPECT_EQ(s.ran, (Names{"_statusUI", "_timerControl"}));
    serverTime = true;
    s.Frames(5);
    EXPECT_EQ(s.ran, (Names{"_statusUI", "_timerControl"}));
    EXPECT_FALSE(s.setup->IsGameReady());

    // Once both hold, the rest of start-up completes in one pass.
    backpack = true;
    // A single frame must be enough: the remaining steps are not spread over one frame each.
    s.Frames(1);
    EXPECT_EQ(s.ran,
              (Names{"_statusUI", "_timerControl", "_inputListener", "StaticAnimalGuestManager.OnLoadData",
                     "StaticMilestoneManager.OnLoadData", "_playerData", "scan", "game ready"}));
    EXPECT_TRUE(s.setup->IsGameReady());
}

TEST(StartupSequence, ABadRegistrationIsRefusedWithItsReasonAndChangesNothing) {
    struct Case {
        std::string what;
        std::function<bool(StartupSequence&)> attempt;
        std::string message;
    };
    const auto noop = [] {};
    const std::vector<Case> cases = {
        {"misspelt name", [&](StartupSequence& s) { return s.Register("_timerControll", noop); },
         "start-up has no step named \"_timerControll\"; the known steps are "
         "StaticJsonPrefs.InitializeData, "},
        {"second action", [&](StartupSequence& s) { return s.Register("_playerData", noop); },
         "start-up step \"_playerData\" is registered twice"},
        {"empty action", [&](StartupSequence& s) { return s.Register("_gridSystem", {}); },
         "start-up step \"_gridSystem\" was registered without an action"},
        {"wait on an unknown step",
         [&](StartupSequence& s) { return s.AwaitAfter("_clock", [] { return true; }); },
         "start-up has no step named \"_clock\" to wait after"},
        {"wait on a creation step",
         [&](StartupSequence& s) {
             return s.AwaitAfter("StaticJsonPrefs.InitializeData", [] { return true; });
         },
         "start-up cannot wait after \"StaticJsonPrefs.InitializeData\": it runs while the scene is created"},
        {"wait without a condition", [&](StartupSequence& s) { return s.AwaitAfter("_timerControl", {}); },
         "start-up was asked to wait after \"_timerControl\" without a condition"},
    };
    for (const Case& c : cases) {
        // A fresh sequence per case, so that one refusal is the exact count to expect.
        StartupSequence sequence;
        int firstAction = 0;
        // This valid registration is what makes the "second action" case a duplicate, and its
        // counter later shows whether the refused attempt touched it.
        ASSERT_TRUE(sequence.Register("_playerData", [&] { ++firstAction; }));

        EXPECT_FALSE(c.attempt(sequence)) << c.what;
        ASSERT_EQ(sequence.Refusals().size(), 1u) << c.what;
        // rfind with position 0 matches only at the start, so the refusal has to begin with the
        // message but may go on; the first message stops in the middle of the list of known steps.
        EXPECT_EQ(sequence.Refusals()[0].rfind(c.message, 0), 0u) << c.what << ": " << sequence.Refusals()[0];
        // No SceneSetup takes part here, so the built-in names are absent and the valid
        // registration stands alone.
        EXPECT_EQ(sequence.RegisteredNames(), Names{"_playerData"}) << c.what;
        // The first registration of a name stays.
        for (const StartupSequence::Step* step : sequence.Steps(StartupSequence::Phase::FirstFrame)) {
            // Run by hand, since there is no scene to do it. Had a refused action replaced the
            // first one, the counter would stay at 0.
            step->action();
        }
        EXPECT_EQ(firstAction, 1) << c.what;
    }
}

TEST(StartupSequence, SwitchingEditModeOffAfterStartUpRescansThePaths) {
    StartupScene s({"_playerData"});
    s.Frames(3);
    ASSERT_TRUE(s.setup->IsGameReady());
    // Start-up has logged a scan of its own, which must not be mistaken for the rescan. Switching
    // edit mode on adds nothing; switching it off adds exactly one scan.
    s.ran.clear();
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    EXPECT_EQ(s.ran, Names{});
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    EXPECT_EQ(s.ran, Names{"scan"});
}
