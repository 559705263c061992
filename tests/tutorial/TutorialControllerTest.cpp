/*
 * Plays tutorials through the real controller, manager, overlay and interrupt queue, with taps and
 * simulated frames. A request on TriggerTutorial reaches the manager; stage 0 then waits in the
 * queue for half a second of calm, while later stages start at once. Each passed part runs its
 * actions through the action table and is reported as progress, and FinishTutorial stores the
 * tutorial as done. The last tests check the text helpers and the action table on their own,
 * without a scene.
 */
#include "tutorial/TutorialController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BackKeyClosable.h"
#include "core/BackKeyStack.h"
#include "core/PlayerDataEvents.h"
#include "core/PlayerInteruptCaseController.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/Log.h"
#include "engine/Translation.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "persistence/SaveTestSupport.h"
#include "tutorial/PlayerTutorialData.h"
#include "tutorial/TutorialActionTable.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOverlayView.h"

namespace Mirewick {
namespace {

using State = TutorialPartData::Trigger_Action_State;
using Position = TutorialLabel::Position_State;
using Engine::Vec2;
using World::PlayerDataEvents;
using World::StaticPlayerBusyState;

// An action names its operation by text and the table finds it when the part is passed, so the
// name must match one given to Bind.
TutorialAction Call(const std::string& name, bool flag = false) {
    TutorialAction action;
    action.Call = name;
    action.Flag = flag;
    return action;
}

// Builds one part with a visible label at the bottom unless told otherwise. An empty target means
// no control is pointed at, as the tap-anywhere and direct parts here use it.
TutorialPartData Part(State state, const std::string& target = "", std::vector<TutorialAction> actions = {},
                      const std::string& text = "Hello", Position position = Position::Bottom) {
    TutorialPartData part;
    part.TriggerState = state;
    part.TutorialLabel.SpeakerSprite = "frogs/frog_idle.svg";
    part.TutorialLabel.LabelText = text;
    part.TutorialLabel.PanelPosition = position;
    part.HighlightButtonData.TargetTransform = target;
    part.TutorialActions.Actions = std::move(actions);
    return part;
}

// The index is stored in the stage as well as given by its place in the list; the tests keep the
// two equal.
TutorialData Stage(int idx, std::vector<TutorialPartData> parts) {
    TutorialData stage;
    stage.tutorialIdx = idx;
    stage.tutorialParts = std::move(parts);
    return stage;
}

/// The tutorials as the game plays them: the shared overlay on a half-size screen, the real
/// interrupt queue and busy state, the manager on `TriggerTutorial`, and the saved record in a
/// fresh store. Two buttons lie under the overlay: the one the tutorials point at and another.
struct TutorialFixture : SaveTestSupport::StoreFixture {
    void SetUp() override {
        // First, because the record built further down reads its keys from the store.
        StoreFixture::SetUp();
        StaticEventsManager::Initialize();
        StaticPlayerBusyState::Initialize();
        // Registered before the overlay is built, so that whatever in it uses the back key can
        // find the stack.
        t.scene.SetService<BackKeyStack>(&backKeys);
        queue = &t.scene.CreateObject("InteruptQueue").AddComponent<PlayerInteruptCaseController>();
        canvas = &t.scene.CreateObject("Canvas");
        // Its corner at (100, 300) and its size put its middle at (200, 360), the point a test
        // below taps by number.
        target = &t.Add<Engine::UiButton>("_targetButton", canvas, Engine::Sprite(),
                                          Engine::UiLayout::At({0, 0}, {100, 300}, {200, 120}, {0, 0}));
        // Its middle is (700, 1260): 600 + 200 / 2 and 1200 + 120 / 2. It is the button that a tap
        // must not reach through the overlay.
        other = &t.Add<Engine::UiButton>("_otherButton", canvas, Engine::Sprite(),
                                         Engine::UiLayout::At({0, 0}, {600, 1200}, {200, 120}, {0, 0}));
        subs.push_back(target->OnClick.Subscribe([this] { ++targetClicks; }));
        subs.push_back(other->OnClick.Subscribe([this] { ++otherClicks; }));
        // Built after the buttons on the same canvas, so it lies over them.
        overlay = TutorialOverlayView::Build(*canvas);

        BindTable();
        record = PlayerTutorialData({&first, &second});
        // These two are static hooks the controllers use to reach the saved record. They capture
        // this, so TearDown has to clear them before the fixture goes.
        PlayerDataEvents::IsTutorialSaved = [this](const SO_ID* id) { return record.IsTutorialSaved(id); };
        PlayerDataEvents::SavePlayerTutorialData = [this](const SO_ID* id) { record.SaveTutorial(id); };
        subs.push_back(StaticEventsManager::OnPlayerUnderTutorialState.Subscribe(
            [this](bool state) { tutorialStates.push_back(state); }));
        subs.push_back(
            StaticEventsManager::PlaySoundEffect.Subscribe([this](const SO_ID* s) { sounds.push_back(s); }));
    }

    void TearDown() override {
        PlayerDataEvents::IsTutorialSaved = nullptr;
        PlayerDataEvents::SavePlayerTutorialData = nullptr;
        StoreFixture::TearDown();
    }

    // Binds the operations the tests call. The first four act on the controller that runs them;
    // the others only note their names in calls, which keeps their order.
    void BindTable() {
        table.Bind("FinishTutorial",
                   [](TutorialController& c, const TutorialAction&) { c.FinishTutorial(); });
        table.Bind("SetFreeRoaming",
                   [](TutorialController& c, const TutorialAction&) { c.SetFreeRoaming(); });
        table.Bind("LabelTutorialSetActive",
                   [](TutorialController& c, const TutorialAction& a) { c.LabelTutorialSetActive(a.Flag); });
        table.Bind("PressHighlightedControl",
                   [](TutorialController& c, const TutorialAction&) { c.PressHighlightedControl(); });
        // Stand-ins for the scenarios' operations: each call is noted.
        for (const char* name : {"ShowMainUI", "SetTownNameTutorial", "AdjustViewToPondTutorial"}) {
            // The name is captured by value: the loop variable is gone by the time the operation
            // runs, while the literal it points to stays.
            table.Bind(name,
                       [this, name](TutorialController&, const TutorialAction&) { calls.push_back(name); });
        }
    }

    /// A controller for `id` with these stages, and the manager over every controller made so far.
    TutorialController& Make(const SO_ID& id, std::vector<TutorialData> stages) {
        // Every controller gets the same overlay, action table and sounds, so two tutorials
        // compete for one screen as they do in play.
        TutorialController::References refs;
        refs.overlay = overlay;
        refs.sfxOnPlayerClick = &clickSound;
        refs.sfxOnShowLabel = &labelSound;
        refs.actions = &table;
        refs.sendProgress = [this](const std::string& value) { progress.push_back(value); };
        // The controller takes the address of the ID, so the ID must outlive it. Tests pass the
        // fixture's own first and second.
        auto& controller = t.scene.CreateObject("Tutorial_" + id.ID)
                               .AddComponent<TutorialController>(&id, std::move(stages), std::move(refs));
        controllers.push_back(&controller);
        // Each call makes a new manager over all controllers so far, and Ready initializes only
        // the newest. Make every controller before calling Ready.
        managerObject = &t.scene.CreateObject("TutorialManager" + std::to_string(controllers.size()));
        manager = &managerObject->AddComponent<TutorialManager>(controllers);
        return controller;
    }

    /// Starts the game: the manager joins its channel and the queue may go.
    void Ready() {
        // A frame passes before the manager joins its channel, and the ready event comes last. A
        // request sent before this would find no manager listening.
        t.Frame();
        manager->Initialize();
        StaticEventsManager::OnGameReady.Invoke();
    }

    void Trigger(const SO_ID& id, int stage) { StaticEventsManager::TriggerTutorial.Invoke(&id, stage); }
    // Steps whole frames until the time is covered, so the real span may be up to one frame
    // longer. The usual 0.6 s is just enough for the queue's half second of calm.
    void Run(double seconds) {
        for (double s = 0; s < seconds; s += EngineTest::UiTestScene::DT) {
            t.Frame();
        }
    }
    bool OverlayShown() const { return overlay.ui->IsActiveSelf(); }
    // Asks about the whole hierarchy, since the highlight can be active itself while the overlay
    // above it is hidden.
    bool HighlightShown() const { return overlay.highlightButton->Object().IsActiveInHierarchy(); }
    Engine::Rect HighlightRect() const { return overlay.highlightButton->ReferenceRect(); }
    Engine::Rect HoleRect() const { return overlay.hole->ReferenceRect(); }
    std::string LabelText() const { return overlay.labelText->Text(); }
    bool LabelShown() const { return overlay.labelTransform->Object().IsActiveInHierarchy(); }
    static Vec2 Centre(Engine::Rect r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
    /// A tap in the middle of the highlight as it is laid out now.
    void TapHighlight() {
        // The highlight may have changed since the last frame. Without a fresh layout the tap
        // would be aimed at its old rectangle.
        t.ui.Layout();
        t.Tap(Centre(HighlightRect()));
    }
    // Reads the store and not the record, so it shows what a save would hold. An absent key reads
    // as 0, which means not finished.
    bool KeySaved(const SO_ID& id) const {
        return StaticJsonPrefs::GetInt(PlayerTutorialData::KeyOf(id), 0) == PlayerTutorialData::TRUE_STATE;
    }

    // The stack outlives the scene: its panels leave it as the scene is torn down.
    BackKeyStack backKeys;
    EngineTest::UiTestScene t;
    PlayerInteruptCaseController* queue = nullptr;
    Engine::SceneObject* canvas = nullptr;
    Engine::UiButton* target = nullptr;
    Engine::UiButton* other = nullptr;
    TutorialController::Overlay overlay;
    TutorialActionTable table{TutorialActionTable::Scenario::FTUE};
    // Empty until SetUp fills it, because the store has to be ready first.
    PlayerTutorialData record;
    SO_ID first{"First"};
    SO_ID second{"Second"};
    SO_ID clickSound{"Click"};
    SO_ID labelSound{"Label"};
    std::vector<TutorialController*> controllers;
    Engine::SceneObject* managerObject = nullptr;
    TutorialManager* manager = nullptr;
    int targetClicks = 0;
    int otherClicks = 0;
    std::vector<std::string> calls;
    std::vector<std::string> progress;
    std::vector<bool> tutorialStates;
    std::vector<const SO_ID*> sounds;
    // Destroyed before everything above it, so the callbacks go while the lists and counters they
    // write to still exist.
    std::vector<Engine::Subscription> subs;
};

/// A tutorial of one stage: a tap anywhere, then a tap on the target button that finishes it.
std::vector<TutorialData> TwoTaps() {
    return {Stage(0, {Part(State::ClickAnyWhere),
                      Part(State::TriggerOnInput, "_targetButton", {Call("FinishTutorial")})})};
}

// ---------------------------------------------------------------------------------------------
// Requests and the interrupt queue

TEST_F(TutorialFixture, TheFirstStageComesThroughTheQueueAndHoldsItUntilTheTutorialIsFinished) {
    // Stage 0 has no FinishTutorial, so passing its only part ends the stage but not the tutorial.
    // Only stage 1 can finish it.
    Make(first, {Stage(0, {Part(State::TriggerOnInput, "_targetButton")}),
                 Stage(1, {Part(State::ClickAnyWhere, "", {Call("FinishTutorial")})})});
    Ready();
    Trigger(first, 0);
    EXPECT_FALSE(OverlayShown()) << "only after half a second of calm";
    Run(0.6);
    ASSERT_TRUE(OverlayShown());
    EXPECT_EQ(tutorialStates, std::vector<bool>{true});
    EXPECT_TRUE(StaticPlayerBusyState::isUnderTutorialState);

    // The stage's last part passed: the player roams free, the queue still waits.
    TapHighlight();
    EXPECT_TRUE(controllers[0]->IsFreeRoaming());
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(HighlightShown());
    // The queue moves on only when the running case says it is complete, so another tutorial
    // cannot begin between two stages of this one.
    EXPECT_FALSE(controllers[0]->IsInteruptCompleted());
    EXPECT_FALSE(KeySaved(first)) << "nothing is stored before the end";

    // A later stage starts at once, without the queue.
    Trigger(first, 1);
    EXPECT_TRUE(HighlightShown());
    TapHighlight();
    EXPECT_FALSE(OverlayShown());
    // Each stage raises true as it starts, the second time without a false between; false comes
    // once, at the finish.
    EXPECT_EQ(tutorialStates, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(KeySaved(first));
    // The report counts from one, so the second stage with index 1 reads as 2. The finishing
    // action must not swallow this last report.
    EXPECT_EQ(progress.back(), "First, Sessions: 2(Last), Part: 1(Last)") << "the finishing part is reported";
    EXPECT_TRUE(controllers[0]->IsInteruptCompleted());
}

TEST_F(TutorialFixture, TwoTutorialsRequestedAtOnceShowOneAfterTheOther) {
    Make(first, TwoTaps());
    Make(second, TwoTaps());
    Ready();
    // The queue takes first, second and first again. The repeated request is not dropped when
    // made; it has to come to nothing when its turn arrives.
    Trigger(first, 0);
    Trigger(second, 0);
    Trigger(first, 0);  // asked for again before it showed
    Run(0.6);
    ASSERT_EQ(controllers[0]->CurrentStageIdx(), 0);
    // -1 means that no stage is playing, so the second tutorial is still only waiting.
    EXPECT_EQ(controllers[1]->CurrentStageIdx(), -1);

    // Two taps for the two parts: one for the tap-anywhere part, one for the target that finishes
    // the tutorial.
    TapHighlight();
    TapHighlight();
    EXPECT_TRUE(KeySaved(first));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(controllers[1]->CurrentStageIdx(), -1) << "the next waits for half a second of calm";
    Run(0.6);
    ASSERT_EQ(controllers[1]->CurrentStageIdx(), 0);
    EXPECT_TRUE(OverlayShown());
    TapHighlight();
    TapHighlight();
    EXPECT_TRUE(KeySaved(second));

    // The first one's second turn finds it done: nothing shows, the queue ends.
    Run(1.5);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(queue->PendingCount(), 0u);
    EXPECT_FALSE(queue->IsProceed());
    // Two pairs of true and false, one for each tutorial. A third pair would mean that the
    // repeated request had shown something.
    EXPECT_EQ(tutorialStates, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TutorialFixture, ATutorialRequestedWhileAPanelIsOpenWaitsForItToClose) {
    Make(first, TwoTaps());
    Ready();
    // Stands for a panel opening: the queue hears of panels only through this channel, so none has
    // to be built.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    Trigger(first, 0);
    Run(3.0);
    EXPECT_FALSE(OverlayShown());
    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);
    // 0.2 s after the close is too early, and the further 0.5 s passes the limit. The three
    // seconds spent waiting behind the open panel do not count as calm.
    Run(0.2);
    EXPECT_FALSE(OverlayShown()) << "calm means half a second without a panel";
    Run(0.5);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(TutorialFixture, AFinishedTutorialIsNeverShownAgainWhicheverStageIsAsked) {
    Make(first, {Stage(0, {Part(State::ClickAnyWhere)}), Stage(1, {Part(State::ClickAnyWhere)})});
    // Stored before any request is made. Stage 0 would go through the queue and stage 1 would
    // start directly, so the two requests check that both ways ask the record first.
    record.SaveTutorial(&first);
    Ready();
    Trigger(first, 0);
    Trigger(first, 1);
    Run(1.0);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(tutorialStates.empty());
    EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(TutorialFixture, ARequestForATutorialWithoutAControllerIsLoggedAndDoesNothing) {
    Make(first, TwoTaps());
    Ready();
    SO_ID unknown{"Unknown"};
    // Starts capturing before the request, so the error raised by the manager is counted.
    Engine::LogCapture log;
    Trigger(unknown, 0);
    Run(1.0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Missing Tutorial Controller ID: Unknown"), 1);
    EXPECT_FALSE(OverlayShown());
}

// ---------------------------------------------------------------------------------------------
// Parts

TEST_F(TutorialFixture, AChainOfDirectPartsRunsInOneStep) {
    // The direct parts sit in stage 1 because a later stage skips the queue. The whole chain can
    // then be checked right after Trigger, with no frame in between.
    Make(first, {Stage(0, {Part(State::ClickAnyWhere)}),
                 Stage(1, {Part(State::TriggerDirrect, "", {Call("ShowMainUI")}),
                           Part(State::TriggerDirrect, "", {Call("AdjustViewToPondTutorial")}),
                           Part(State::TriggerOnInput, "_targetButton", {}, "Tap it")})});
    Ready();
    Trigger(first, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowMainUI", "AdjustViewToPondTutorial"}));
    EXPECT_EQ(controllers[0]->GetTutorialPartData(1, 0)->TutorialActions.Actions.size(), 1u);
    EXPECT_EQ(LabelText(), "Tap it");
    EXPECT_EQ(controllers[0]->HighlightTarget(), "_targetButton");
    // Only the two passed parts are reported. The third is waiting for its tap and is missing from
    // the list until then.
    EXPECT_EQ(progress, (std::vector<std::string>{"First, Sessions: 2(Last), Part: 1",
                                                  "First, Sessions: 2(Last), Part: 2"}));
}

TEST_F(TutorialFixture, ATapAnywherePartDimsTheWholeScreenAndKeepsItsFullScreenHighlight) {
    Make(first, {Stage(0, {Part(State::ClickAnyWhere), Part(State::ClickAnyWhere, "", {}, "Again")})});
    // A reference to the controller's own copy of the part, since Make moved the stages into it.
    // Values changed here are the ones the stage uses.
    TutorialPartData& part = *controllers[0]->GetTutorialPartData(0, 0);
    // An off-centre position that the tap-anywhere part must replace: it is back at zero, with the
    // full-screen size, once the part shows.
    part.HighlightButtonData.HighlightPosition = {40, 40};
    Ready();
    Trigger(first, 0);
    Run(0.6);
    t.Frame();
    EXPECT_EQ(part.HighlightButtonData.HighlightPosition, (Vec2{0, 0}));
    EXPECT_EQ(part.HighlightButtonData.HighlightSize, TutorialData::FULL_SCREEN_SIZE);
    // A tap-anywhere part darkens the blocker itself. A part with a target leaves the blocker
    // transparent and shows a hole instead, as the next test checks.
    EXPECT_EQ(overlay.blocker->GetColor(), overlay.darkColor);
    EXPECT_EQ(HoleRect().w, 0.0f) << "no hole: the dim covers all";
    EXPECT_TRUE(overlay.tapHint->IsActiveInHierarchy());
    EXPECT_FALSE(overlay.pointer->Object().IsActiveInHierarchy());

    // Anywhere, even over a button: the tap passes the part and reaches nothing under it.
    t.Tap({700, 1260});
    EXPECT_EQ(LabelText(), "Again");
    // The tap fell on the middle of the other button, which must not have noticed it.
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(TutorialFixture, TheHighlightFramesItsTargetAndTheBlockerStopsEveryOtherTap) {
    Make(first, {Stage(0, {Part(State::TriggerOnInput, "_targetButton", {Call("PressHighlightedControl")}),
                           Part(State::ClickAnyWhere, "", {}, "Done")})});
    Ready();
    Trigger(first, 0);
    Run(0.6);
    t.Frame();
    const Engine::Rect button = target->ReferenceRect();
    const float margin = TutorialController::TARGET_MARGIN;
    EXPECT_EQ(Centre(HighlightRect()), Centre(button));
    // The margin is added on both sides, so a button 200 wide gets a highlight of 200 + 2 * margin
    // around the same middle.
    EXPECT_FLOAT_EQ(HighlightRect().w, button.w + 2 * margin);
    EXPECT_FLOAT_EQ(HighlightRect().h, button.h + 2 * margin);
    EXPECT_EQ(Centre(HoleRect()), Centre(button));
    EXPECT_EQ(overlay.blocker->GetColor(), overlay.transparantColor);
    EXPECT_TRUE(overlay.pointer->Object().IsActiveInHierarchy());

    // Outside the hole the blocker takes the tap: the button under it is not pressed.
    t.Tap(Centre(other->ReferenceRect()));
    EXPECT_EQ(otherClicks, 0);
    EXPECT_NE(LabelText(), "Done");

    // A tap where the target stands passes the part; its action presses the control once.
    t.Tap(Centre(button));
    // The highlight takes the tap, and the button is clicked only by the PressHighlightedControl
    // action. A count of 2 would mean the tap had also gone through to the button.
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(LabelText(), "Done");
    // The next part's label speaks, then the tap clicks.
    ASSERT_GE(sounds.size(), 2u);
    // The order is fixed: passing the part shows the next label with its sound first, and the
    // click sound follows. The size is asserted above because this reads two entries from the end.
    EXPECT_EQ(sounds[sounds.size() - 2], &labelSound);
    EXPECT_EQ(sounds.back(), &clickSound);
}

TEST_F(TutorialFixture, AHighlightWaitsForItsTargetToShowAndFollowsItWhenItMoves) {
    // Hidden before the tutorial starts, so the part that points at it begins with no target on
    // screen.
    target->Object().SetActive(false);
    Make(first, TwoTaps());
    Ready();
    Trigger(first, 0);
    Run(0.6);
    TapHighlight();  // the tap-anywhere part
    t.Frame();
    EXPECT_EQ(HighlightRect().w, 0.0f) << "nothing to press while the target is not on screen";
    // The place where the hidden target would stand. With a highlight of no width there is nothing
    // to hit, so the part must not pass.
    t.Tap({200, 360});
    EXPECT_FALSE(KeySaved(first));

    target->Object().SetActive(true);
    // The highlight gets two frames to catch up with its target, both when the target appears and
    // when it moves below.
    t.Frame();
    t.Frame();
    EXPECT_EQ(Centre(HighlightRect()), Centre(target->ReferenceRect()));
    target->SetLayout(Engine::UiLayout::At({0, 0}, {500, 900}, {200, 120}, {0, 0}));
    t.Frame();
    t.Frame();
    EXPECT_EQ(Centre(HighlightRect()), Centre(target->ReferenceRect()));
    TapHighlight();
    EXPECT_TRUE(KeySaved(first));
}

TEST_F(TutorialFixture, ALabelPlacedNowhereIsFilledButHiddenAndStillSpeaks) {
    // Three cases in turn: a text without a place, a place without a text, and both. The sound
    // follows the text and the visible label needs both, so the first speaks unseen and the second
    // does neither.
    Make(first, {Stage(0, {Part(State::TriggerOnInput, "_targetButton", {}, "Quiet", Position::None),
                           Part(State::TriggerOnInput, "_targetButton", {}, "", Position::Top),
                           Part(State::TriggerOnInput, "_targetButton", {}, "Up", Position::Top)})});
    Ready();
    Trigger(first, 0);
    Run(0.6);
    EXPECT_EQ(LabelText(), "Quiet");
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), &labelSound), 1);

    TapHighlight();  // an empty text: no label, no sound
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), &labelSound), 1);

    TapHighlight();
    EXPECT_TRUE(LabelShown());
    // The places are stored in an array indexed by the enum's value, so the enum and the array
    // must keep the same order.
    EXPECT_EQ(overlay.labelTransform->Layout().position, overlay.LabelPosition[std::size_t(Position::Top)]);
}

TEST_F(TutorialFixture, ALabelReadsInThePlayersLanguageWithTheGamesValuesFilledIn) {
    // Puts the pseudo language in force for this test's scope. It changes each translated text in
    // a way that can be seen, so an untranslated one would stand out.
    Engine::Translation::Scope pseudo(Engine::Translation::Pseudo());
    TutorialPartData greeting = Part(State::ClickAnyWhere, "", {}, "Welcome to {0}!");
    greeting.TutorialLabel.LabelValues = {"Bogwell"};
    Make(first, {Stage(0, {greeting})});
    Ready();
    Trigger(first, 0);
    Run(0.6);
    const std::string shown = LabelText();
    // The pseudo language opens its texts with a bracket, which shows that the pattern was
    // translated. Bogwell stays as it is because the values are filled in after that.
    EXPECT_EQ(shown.front(), '[') << shown;
    EXPECT_NE(shown.find("Bogwell"), std::string::npos) << "the town's name is not translated";
    EXPECT_EQ(shown.find("{0}"), std::string::npos) << shown;
    EXPECT_NE(shown, "Welcome to Bogwell!");
}

TEST_F(TutorialFixture, FinishingInTheMiddleOfAStageEndsItThere) {
    Make(first, {Stage(0, {Part(State::ClickAnyWhere, "", {Call("FinishTutorial")}),
                           Part(State::ClickAnyWhere, "", {}, "Never")})});
    Ready();
    Trigger(first, 0);
    Run(0.6);
    TapHighlight();
    EXPECT_FALSE(OverlayShown());
    // The part after the finishing one must not start, so its text never reaches the label.
    EXPECT_NE(LabelText(), "Never");
    EXPECT_EQ(controllers[0]->CurrentStageIdx(), -1);
    EXPECT_TRUE(KeySaved(first));
    // The part that finished it was passed, and says so.
    EXPECT_EQ(progress, std::vector<std::string>{"First, Sessions: 1(Last), Part: 1"});
}

TEST_F(TutorialFixture, AStageStartedAgainMovesOnOncePerTap) {
    Make(first,
         {Stage(0, {Part(State::ClickAnyWhere)}),
          Stage(1, {Part(State::ClickAnyWhere, "", {}, "One"), Part(State::ClickAnyWhere, "", {}, "Two"),
                    Part(State::ClickAnyWhere, "", {}, "Three")})});
    Ready();
    // The stage is started twice on purpose. If the first start still listened, one tap would pass
    // two parts and the label would read Three instead of Two.
    Trigger(first, 1);
    Trigger(first, 1);
    TapHighlight();
    EXPECT_EQ(LabelText(), "Two");
}

TEST_F(TutorialFixture, TheBackKeyWaitsWhileTheHighlightDoes) {
    auto& panel = t.scene.CreateObject("Panel");
    int closed = 0;
    // Closing counts and hides the panel, so the test can tell whether the key got as far as this
    // panel.
    panel.AddComponent<BackKeyClosable>([&] {
        ++closed;
        panel.SetActive(false);
    });
    Make(first, {Stage(0, {Part(State::TriggerOnInput, "_targetButton", {Call("SetFreeRoaming")}),
                           Part(State::ClickAnyWhere, "", {Call("FinishTutorial")})})});
    Ready();
    Trigger(first, 0);
    Run(0.6);
    // True although nothing closed: the highlight sits on top of the stack and uses up the key, so
    // it does not fall through to the panel below.
    EXPECT_TRUE(backKeys.CloseTopmost());
    EXPECT_EQ(closed, 0) << "the highlight holds the key";

    // Called directly, without passing the part, to show that roaming free is itself enough to
    // give up the key.
    controllers[0]->SetFreeRoaming();
    EXPECT_TRUE(backKeys.CloseTopmost());
    EXPECT_EQ(closed, 1) << "roaming free, the key closes the panel";
}

// ---------------------------------------------------------------------------------------------
// Progress reports

struct ProgressCase {
    // Serves as the test's suffix as well as its printed form, so it has to be unique and made of
    // letters and digits only.
    const char* name;
    std::vector<int> partsPerStage;
    /// Passed in order: each stage's parts, stage after stage.
    std::vector<std::string> expected;
    // Listed by name, not as a dump of its bytes.
    friend void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }
};

class TutorialProgress : public TutorialFixture, public ::testing::WithParamInterface<ProgressCase> {};

// Passes all parts of all stages by taps and compares the full list of reports. No part finishes
// the tutorial, so the record never blocks the next stage.
TEST_P(TutorialProgress, EveryPassedPartIsReportedWithItsPlaces) {
    const ProgressCase& c = GetParam();
    std::vector<TutorialData> stages;
    for (std::size_t s = 0; s < c.partsPerStage.size(); ++s) {
        // Makes that many copies of one tap-anywhere part. The size must be in parentheses: they
        // pick the constructor that takes a count and a value.
        std::vector<TutorialPartData> parts(std::size_t(c.partsPerStage[s]), Part(State::ClickAnyWhere));
        stages.push_back(Stage(int(s), parts));
    }
    // Passes a copy of the stages, since the loop below still needs their number.
    Make(first, stages);
    Ready();
    for (std::size_t s = 0; s < stages.size(); ++s) {
        // Only the first stage has to wait for the queue's calm. The others start within the
        // request, so their first highlight can be tapped at once.
        if (s == 0) {
            Trigger(first, 0);
            Run(0.6);
        } else {
            Trigger(first, int(s));
        }
        for (int p = 0; p < c.partsPerStage[s]; ++p) {
            TapHighlight();
        }
    }
    EXPECT_EQ(progress, c.expected);
}

// The first case has both the only stage and the only part, so each is marked last. The second has
// 2 + 1 + 1 + 1 = 5 parts and so five reports, with the stage marked last only in the fourth.
INSTANTIATE_TEST_SUITE_P(
    Stages, TutorialProgress,
    ::testing::Values(ProgressCase{"OneStageOfOnePart", {1}, {"First, Sessions: 1(Last), Part: 1(Last)"}},
                      ProgressCase{"TwoPartsOfTheFirstOfFourStages",
                                   {2, 1, 1, 1},
                                   {"First, Sessions: 1, Part: 1", "First, Sessions: 1, Part: 2(Last)",
                                    "First, Sessions: 2, Part: 1(Last)", "First, Sessions: 3, Part: 1(Last)",
                                    "First, Sessions: 4(Last), Part: 1(Last)"}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(TutorialText, PlaceholdersAreFilledOnceAndTheRestIsKept) {
    EXPECT_EQ(TutorialData::FillPlaceholders("Welcome to {0}!", {"Bogwell"}), "Welcome to Bogwell!");
    // A value is not searched again after it is put in: the {1} that came from the first value
    // stays, and only the pattern's own {1} becomes B.
    EXPECT_EQ(TutorialData::FillPlaceholders("{0} and {1}", {"{1}", "B"}), "{1} and B");
    // With one value given, {2} has nothing to fill it, {x} is not a number and the last brace is
    // never closed. All three stay as written.
    EXPECT_EQ(TutorialData::FillPlaceholders("{0} {2} {x} {", {"A"}), "A {2} {x} {");
    // The indices count from zero and the text from one: stage 0 and part 1 read as 1 and 2. Each
    // flag adds its own mark.
    EXPECT_EQ(TutorialData::ProgressionText("FTUE", 0, false, 1, true), "FTUE, Sessions: 1, Part: 2(Last)");
}

TEST(TutorialActions, EachScenarioBindsItsOwnOperationsAndEveryOneTheSharedOnes) {
    using Scenario = TutorialActionTable::Scenario;
    Engine::LogCapture log;
    // Made without a scenario, so it accepts the shared operations and refuses those that belong
    // to one.
    TutorialActionTable any;
    TutorialActionTable crafting(Scenario::BuildingCraft);
    TutorialActionTable guest(Scenario::Guest);
    // A name the table does not know is refused with false and an error in the log, so a misspelt
    // operation shows up when it is bound.
    EXPECT_FALSE(any.Bind("OpenEverything", [](TutorialController&, const TutorialAction&) {}));
    EXPECT_FALSE(any.Bind("ClickBuildingObjectInfo", [](TutorialController&, const TutorialAction&) {}))
        << "a scenario's operation needs its scenario";
    EXPECT_FALSE(
        crafting.Bind("InitializeGuestBuildingTutorial", [](TutorialController&, const TutorialAction&) {}));
    for (TutorialActionTable* table : {&any, &crafting, &guest}) {
        EXPECT_TRUE(table->Bind("FinishTutorial", [](TutorialController&, const TutorialAction&) {}));
    }

    // One name, two scenarios, two operations.
    std::vector<std::string> ran;
    // Each table keeps its own binding, so the second Bind under this name does not replace the
    // first.
    crafting.Bind("ClickBuildingObjectInfo",
                  [&](TutorialController&, const TutorialAction&) { ran.push_back("cafe"); });
    guest.Bind("ClickBuildingObjectInfo",
               [&](TutorialController&, const TutorialAction&) { ran.push_back("centre"); });
    // No ID, no stages and no references: the operations bound here never touch the controller, so
    // an empty one will do.
    TutorialController controller(nullptr, {}, {});
    TutorialAction click;
    click.Call = "ClickBuildingObjectInfo";
    EXPECT_TRUE(crafting.Run(controller, click));
    EXPECT_TRUE(guest.Run(controller, click));
    // Nothing was bound under this name here, since Bind refused it above. Running it gives false
    // and logs the error checked at the end.
    EXPECT_FALSE(any.Run(controller, click));
    EXPECT_EQ(ran, (std::vector<std::string>{"cafe", "centre"}));

    EXPECT_EQ(TutorialActionTable::FindKnown("Tutorial_BuildPond", Scenario::Guest)->argument,
              TutorialActionTable::Argument::Pond);
    // The same name is looked up in two scenarios. It is known in Milestone and gives null in
    // FTUE, so callers have to check the result before using it.
    EXPECT_EQ(TutorialActionTable::FindKnown("SetActiveMilestonePanel", Scenario::FTUE), nullptr);
    EXPECT_NE(TutorialActionTable::FindKnown("SetActiveMilestonePanel", Scenario::Milestone), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "OpenEverything"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "No tutorial operation is bound to: ClickBuildingObjectInfo"));
}

}  // namespace
}  // namespace Mirewick
