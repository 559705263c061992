/*
 * Drives the tutorial scenarios through a small town scene and checks what they do to the outside:
 * camera moves, clicks on buildings, panel and audio events, and the tutorial stages they trigger.
 * Fixtures stand in for the game by answering the static player data queries and by recording
 * static events into vectors, which the tests then compare. Scenarios that wait are advanced by
 * stepping the scene in fixed frames, so a test raises an event, runs a short time and only then
 * looks at the record. The opening's fixture also stamps its records with simulated time, because
 * the moment of the dialogue matters there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../world/MapObjectTestSupport.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/StaticMilestoneManager.h"
#include "engine/Scene.h"
#include "engine/VideoClip.h"
#include "persistence/PlayerBuildingData.h"
#include "ponds/MapPond.h"
#include "tutorial/BuildingCraft_TutorialScenario.h"
#include "tutorial/FTUE_TutorialScenario.h"
#include "tutorial/Guest_TutorialScenario.h"
#include "tutorial/Milestone_TutorialScenario.h"
#include "tutorial/TutorialController.h"
#include "world/ICameraController.h"
#include "world/MapBuilding.h"
#include "world/MapObjectTemplates.h"

namespace Mirewick {
namespace {

using Events = StaticEventsManager;
using MapObjectTest::FakeIncomeIndicator;
using World::MapBuilding;
using World::PlayerDataEvents;

constexpr float DT = 1.0f / 60.0f;

/// The world camera as the tutorials see it: where it was last sent.
class FakeCamera : public ICameraController {
public:
    // Registers itself in a static slot that the destructor empties again, so only one instance
    // can usefully exist at a time.
    FakeCamera() { StaticInterface::WorldCameraController = this; }
    ~FakeCamera() override { StaticInterface::WorldCameraController = nullptr; }
    Engine::Camera2D* WorldCamera() override { return nullptr; }
    Engine::Vec3 CameraPosition() override { return {target.x, target.y, 0.0f}; }
    float CurrentCameraZoom() override { return 5.0f; }
    void MoveCamera(Engine::Vec2 rawTargetPos) override {
        target = rawTargetPos;
        ++moves;
    }
    void ZoomCamera(float) override {}

    Engine::Vec2 target{};
    // Tells "never moved" apart from "moved to the starting position", which target alone cannot
    // show.
    int moves = 0;
};

/// The town of the map-object tests with two cafés standing in it, the camera, and the player
/// data's building queries answered from them.
struct TutorialScenarioTown : ::testing::Test, MapObjectTest::TownScene {
    // The craft query answers with cafeA and the query by id with cafeB, so the building a
    // scenario ends up holding reveals which query it used. The cafés stand on different cells, so
    // the camera target reveals it as well.
    TutorialScenarioTown() {
        cafeA = MakeCafe("Cafe-A", {1, 1});
        cafeB = MakeCafe("Cafe-B", {5, 4});
        PlayerDataEvents::GetPlayerCraftBuilding = [this] { return cafeA; };
        // Any other id gives null, which is how a test plays a building that no longer exists.
        PlayerDataEvents::GetSpesificBuildingByUniqueID = [this](const std::string& id) -> MapBuilding* {
            return id == "Cafe-A" ? cafeA : id == "Cafe-B" ? cafeB : nullptr;
        };
        // Matches on the id's content, after a null check. An id other than the café's finds
        // nothing.
        PlayerDataEvents::GetPlayerBuildingByID = [this](const SO_BuildingID* id) -> MapBuilding* {
            return id && id->CompareID(content.cafe) ? cafeB : nullptr;
        };
        // Flattens a trigger into "id:stage", for example "BuildingCraft:1", so one string
        // comparison checks both the tutorial and its stage.
        subs.push_back(Events::TriggerTutorial.Subscribe([this](const SO_ID* id, int stage) {
            triggered.push_back(id->ID + ":" + std::to_string(stage));
        }));
    }
    // The queries are static and their lambdas capture this fixture, so leaving them set would let
    // a later test call into a destroyed object. GetTownName is installed only by the opening's
    // fixture but is cleared here with the rest.
    ~TutorialScenarioTown() override {
        PlayerDataEvents::GetPlayerCraftBuilding = nullptr;
        PlayerDataEvents::GetSpesificBuildingByUniqueID = nullptr;
        PlayerDataEvents::GetPlayerBuildingByID = nullptr;
        PlayerDataEvents::GetTownName = nullptr;
    }

    // Builds a café from the first building template and gives it its record, its first level's
    // data and its unique id. The same id goes into the record and onto the building, so the two
    // agree.
    MapBuilding* MakeCafe(const std::string& uniqueID, Engine::Vec2Int pos) {
        auto t = World::MapObjectTemplates::Building(content.buildings.BuildingTemplateTemplates[0]);
        auto* cafe = scene.Instantiate(*t).GetComponent<MapBuilding>();
        World::PlayerBuildingData record("Cafe", 1, pos, 0, 0, 0.0f, "", 0, 0, false);
        record.BuildingUniqueID = uniqueID;
        cafe->SetupObject(record);
        cafe->SetBuildingData(&content.cafeData.DataPerLevels[0]);
        cafe->SetUniqueID(uniqueID);
        return cafe;
    }
    /// The world position of the middle of a 2 × 2 footprint whose anchor is `pos`.
    Engine::Vec2 FootprintMiddle(Engine::Vec2Int pos) {
        Engine::Vec2 sum{};
        for (Engine::Vec2Int cell : MapObjectTest::Footprint(pos, {2, 2})) {
            sum = sum + Cell(cell)->GetWorldPosition();
        }
        // Averages the four cell positions of the footprint, hence the quarter. It is computed
        // from the cells themselves, independently of the scenarios' own camera code.
        return sum * 0.25f;
    }
    void Run(double seconds) {
        for (double s = 0; s < seconds; s += DT) {
            scene.Step(DT);
        }
    }

    MapObjectTest::FakeClock clock;
    MapObjectTest::Content content;
    FakeCamera camera;
    MapBuilding* cafeA = nullptr;
    MapBuilding* cafeB = nullptr;
    SO_ID guestTutorial{"Guest"};
    std::vector<std::string> triggered;
    std::vector<Engine::Subscription> subs;
};

// ---------------------------------------------------------------------------------------------
// The crafting tutorials

struct CraftingTutorialScenario : TutorialScenarioTown {
    // The 1 in the references is the stage the scenario reports when it closes, which the tests
    // see as "BuildingCraft:1".
    CraftingTutorialScenario() {
        scenario = &scene.CreateObject("Crafting")
                        .AddComponent<BuildingCraft_TutorialScenario>(
                            BuildingCraft_TutorialScenario::References{&craft, 1});
        scenario->Initialize();
        subs.push_back(Events::OnPlayerInputClickObject.Subscribe(
            [this](World::IMapObject* o) { clicked.push_back(o); }));
    }
    SO_ID craft{"BuildingCraft"};
    BuildingCraft_TutorialScenario* scenario = nullptr;
    std::vector<World::IMapObject*> clicked;
};

TEST_F(CraftingTutorialScenario, TheFinishTutorialShowsTheBuildingWhoseBatchFinishedNotTheFirstThatCrafts) {
    // The first half takes the building from the craft query, which gives cafeA. The second names
    // Cafe-B through the event first, and that choice must replace cafeA for both the camera and
    // the click.
    scenario->InitializeBuildingCraftTutorial();
    EXPECT_EQ(scenario->CraftingBuilding(), cafeA);
    EXPECT_EQ(camera.target, FootprintMiddle({1, 1}));

    Events::SetCraftBuildingTutorial.Invoke("Cafe-B");
    scenario->InitializeCraftingFinishTutorial();
    EXPECT_EQ(scenario->CraftingBuilding(), cafeB);
    EXPECT_EQ(camera.target, FootprintMiddle({5, 4}));

    scenario->ClickBuildingObjectInfo();
    EXPECT_EQ(clicked, std::vector<World::IMapObject*>{cafeB});
}

TEST_F(CraftingTutorialScenario, ABuildingThatIsGoneMovesNothing) {
    // The lookup by unique id returns null for this name. The click is still attempted afterwards,
    // so both calls have to cope with having no building.
    Events::SetCraftBuildingTutorial.Invoke("Cafe-Gone");
    scenario->InitializeCraftingFinishTutorial();
    scenario->ClickBuildingObjectInfo();
    EXPECT_EQ(camera.moves, 0);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(CraftingTutorialScenario, TheTutorialClosesOnceThePanelItOpenedIsClosed) {
    scenario->InitializeBuildingCraftTutorial();
    scenario->ClickBuildingObjectInfo();
    Events::OnPanelActiveStateChange.Invoke(true);
    scenario->AwaitPanelCloseFinishState();
    // A full second with the panel still open must trigger nothing: the wait ends on the panel's
    // closing, not on elapsed time.
    Run(1.0);
    EXPECT_TRUE(triggered.empty());
    Events::OnPanelActiveStateChange.Invoke(false);
    Run(0.1);
    EXPECT_EQ(triggered, std::vector<std::string>{"BuildingCraft:1"});

    // Ended: later panels no longer count.
    scenario->EndTutorial();
    // A complete open and close cycle after the end. The count staying at one shows that the
    // finished wait does not start again.
    Events::OnPanelActiveStateChange.Invoke(true);
    Events::OnPanelActiveStateChange.Invoke(false);
    Run(0.5);
    EXPECT_EQ(triggered.size(), 1u);
}

TEST_F(CraftingTutorialScenario, EndingTheTutorialBeforeThePanelClosesCancelsTheWait) {
    scenario->AwaitPanelCloseFinishState();
    scenario->EndTutorial();
    // The same closing event that completes the wait in the test above. Here it arrives after
    // EndTutorial, so it must find nothing waiting.
    Events::OnPanelActiveStateChange.Invoke(false);
    Run(0.5);
    EXPECT_TRUE(triggered.empty());
}

// ---------------------------------------------------------------------------------------------
// The guest and milestone tutorials

TEST_F(TutorialScenarioTown, TheGuestTutorialTapsTheGuestCentreAndClosesAfterItsPanel) {
    // The café's id makes the building query answer cafeB. The stage given here is 2, so the
    // trigger must read "Guest:2" rather than a fixed stage.
    auto& scenario = scene.CreateObject("Guest").AddComponent<Guest_TutorialScenario>(
        Guest_TutorialScenario::References{&content.cafe, &guestTutorial, 2});
    std::vector<World::IMapObject*> clicked;
    subs.push_back(
        Events::OnPlayerInputClickObject.Subscribe([&](World::IMapObject* o) { clicked.push_back(o); }));

    scenario.InitializeGuestBuildingTutorial();
    EXPECT_EQ(scenario.GuestBuilding(), cafeB);
    EXPECT_EQ(camera.target, FootprintMiddle({5, 4}));
    scenario.ClickBuildingObjectInfo();
    EXPECT_EQ(clicked, std::vector<World::IMapObject*>{cafeB})
        << "a tap with nothing to collect opens the panel";

    // The panel is reported open before the wait begins, so the wait has to start from an already
    // open panel.
    Events::OnPanelActiveStateChange.Invoke(true);
    scenario.AwaitPanelCloseFinishState();
    Run(0.5);
    EXPECT_TRUE(triggered.empty());
    Events::OnPanelActiveStateChange.Invoke(false);
    Run(0.1);
    EXPECT_EQ(triggered, std::vector<std::string>{"Guest:2"});
}

TEST_F(TutorialScenarioTown, WithoutAGuestCentreTheGuestTutorialMovesNothing) {
    // The fixture's query does not match this id and returns null, so the scenario has no building
    // to show.
    auto& scenario = scene.CreateObject("Guest").AddComponent<Guest_TutorialScenario>(
        Guest_TutorialScenario::References{&content.stone, &guestTutorial, 1});
    scenario.InitializeGuestBuildingTutorial();
    scenario.ClickBuildingObjectInfo();
    EXPECT_EQ(camera.moves, 0);
}

TEST_F(TutorialScenarioTown, TheMilestoneTutorialOpensTheGoalsAndClosesAfterThem) {
    SO_ID milestoneTutorial{"Milestone"};
    auto& scenario =
        scene.CreateObject("Milestone").AddComponent<Milestone_TutorialScenario>(&milestoneTutorial);
    // Vectors rather than single flags, so a repeated event would fail the comparison as well as a
    // wrong value.
    std::vector<bool> panel, mainUI;
    subs.push_back(
        StaticMilestoneManager::SetMilestonePnlState.Subscribe([&](bool s) { panel.push_back(s); }));
    subs.push_back(Events::ShowMainUIState.Subscribe([&](bool s) { mainUI.push_back(s); }));

    scenario.ShowMainUI();
    scenario.SetActiveMilestonePanel(true);
    EXPECT_EQ(mainUI, std::vector<bool>{true});
    EXPECT_EQ(panel, std::vector<bool>{true});

    scenario.AwaitPanelCloseFinishState();
    // No opening was reported beforehand; the closing event alone is enough to end this wait.
    Events::OnPanelActiveStateChange.Invoke(false);
    Run(0.1);
    EXPECT_EQ(triggered, std::vector<std::string>{"Milestone:1"});
}

// ---------------------------------------------------------------------------------------------
// The opening

struct OpeningTutorialScenario : TutorialScenarioTown {
    // Builds the controller before the scenario, because the scenario's references point at it.
    // The greeting takes index 3 of five stages, where the tests read it back with
    // GetTutorialPartData(3, 0).
    OpeningTutorialScenario() {
        clip.length = 12.8;
        clip.drawFrame = [](double, Engine::PixelImage&) {};
        TutorialData greeting;
        greeting.tutorialIdx = FTUE_TutorialScenario::FINISH_FTUE_TUTORIAL_IDX;
        TutorialPartData named;
        named.TutorialLabel.LabelText = "Welcome to {0}!";
        greeting.tutorialParts = {named};
        std::vector<TutorialData> stages(5);
        stages[3] = greeting;
        controller = &scene.CreateObject("FTUE").AddComponent<TutorialController>(
            &ftue, stages, TutorialController::References{});

        FTUE_TutorialScenario::References refs;
        refs._ftueClip = &clip;
        // Reads a plain flag that PlayVideo raises and only a test lowers. The clip therefore
        // never stops by itself here, and a dialogue that starts without a skip must be timed from
        // the clip's length.
        refs.isClipPlaying = [this] { return clipPlaying; };
        refs._ftueDialogue = nullptr;
        refs._tutorialID = &ftue;
        refs._tutorialBuildingID = &content.cafe;
        refs._ftueTutorial = controller;
        refs._warningPrompt = [this] { queued.push_back("warning"); };
        refs._dailyReward = [this] { queued.push_back("daily"); };
        scenario = &scene.CreateObject("Opening").AddComponent<FTUE_TutorialScenario>(refs);
        scenario->Initialize();
        // Reads townName on each call, so a test can give the town its name while the opening is
        // already waiting for it.
        PlayerDataEvents::GetTownName = [this] { return townName; };

        subs.push_back(Events::PlayVideo.Subscribe([this](const Engine::VideoClip*) {
            clipPlaying = true;
            note("video");
        }));
        subs.push_back(
            Events::SetAudioState.Subscribe([this](bool on) { note(on ? "audio on" : "audio off"); }));
        // Keeps the completion callback instead of calling it, which holds the conversation open
        // until the test calls endDialogue.
        subs.push_back(Events::TriggerDialogue.Subscribe([this](const SO_DialogueData*, Callback done) {
            note("dialogue");
            endDialogue = std::move(done);
        }));
        subs.push_back(Events::TriggerTutorial.Subscribe(
            [this](const SO_ID*, int stage) { note("stage " + std::to_string(stage)); }));
    }

    void note(const std::string& what) { steps.push_back({seconds, what}); }
    // Hides the base fixture's Run in order to keep a clock that carries on across calls. The
    // clock advances after the step, so an event is stamped with the time at which its frame
    // began.
    void Run(double s) {
        for (double end = seconds + s; seconds < end; seconds += DT) {
            scene.Step(DT);
        }
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& step : steps) {
            names.push_back(step.second);
        }
        return names;
    }
    // Gives the time of the first matching step, or -1 if there was none, which fails a comparison
    // with a positive expected time.
    double When(const std::string& what) const {
        for (const auto& step : steps) {
            if (step.second == what) {
                return step.first;
            }
        }
        return -1.0;
    }
    // Attaches an income indicator to cafeB, the building the tutorial's id resolves to, and
    // leaves it inactive so that a test decides when income appears.
    FakeIncomeIndicator& Income() {
        auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
        cafeB->SetIdleIncome(&indicator, {});
        indicator.SetActive(false);
        return indicator;
    }

    SO_ID ftue{"FTUE"};
    Engine::VideoClip clip;
    bool clipPlaying = false;
    TutorialController* controller = nullptr;
    FTUE_TutorialScenario* scenario = nullptr;
    std::string townName;
    Callback endDialogue;
    double seconds = 0.0;
    std::vector<std::pair<double, std::string>> steps;
    std::vector<std::string> queued;
};

TEST_F(OpeningTutorialScenario, TheOpeningWaitsForEachPointOfTheGameInTurn) {
    FakeIncomeIndicator& income = Income();
    Events::SetFTUE.Invoke();
    // Checked before any frame is stepped, so both steps must happen directly within the event.
    EXPECT_EQ(Names(), (std::vector<std::string>{"audio off", "video"}));

    // A 12.8 s clip: its whole seconds and the half-second gap.
    Run(14.0);
    EXPECT_NEAR(When("dialogue"), 12.5, 0.05);
    ASSERT_TRUE(endDialogue);
    Run(2.0);
    EXPECT_EQ(Names().size(), 3u) << "the tutorial waits for the conversation";
    endDialogue();
    Run(0.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"audio off", "video", "dialogue", "stage 0", "audio on"}));

    Run(1.0);
    FTUE_TutorialScenario::OnBuildPondTutorialFinished.Invoke();
    Run(0.1);
    EXPECT_EQ(Names().back(), "stage 1");
    FTUE_TutorialScenario::OnBuildBuildingTutorialFinished.Invoke();
    Run(0.1);
    EXPECT_EQ(Names().back(), "stage 2");

    // Only an empty name holds the opening: a single space is a name.
    Run(1.0);
    EXPECT_EQ(Names().back(), "stage 2");
    townName = " ";
    Run(0.1);
    EXPECT_EQ(Names().back(), "stage 3");
    // The single space arrives unchanged as the label's value, without being trimmed away.
    EXPECT_EQ(controller->GetTutorialPartData(3, 0)->TutorialLabel.LabelValues,
              std::vector<std::string>{" "});

    // The first income closes it, once the cafe has some to collect.
    Run(2.0);
    EXPECT_EQ(Names().back(), "stage 3");
    // Showing the indicator is the signal. Nothing is collected in this test, so the opening ends
    // when income appears, not when it is taken.
    income.SetActive(true);
    Run(0.1);
    EXPECT_EQ(Names().back(), "stage 4");
    EXPECT_FALSE(scenario->IsRunning());
}

TEST_F(OpeningTutorialScenario, ASkippedIntroGoesOnToTheConversationAfterTheGap) {
    Events::SetFTUE.Invoke();
    Run(2.0);
    clipPlaying = false;  // the player tapped the clip away
    Run(1.0);
    // The clip goes away at 2.0 s and the half-second gap follows, giving 2.5 s instead of the
    // 12.5 s of an unskipped clip. The tolerance is about three frames.
    EXPECT_NEAR(When("dialogue"), 2.5, 0.05);
}

TEST_F(OpeningTutorialScenario, TheGreetingNamesTheFirstNameGiven) {
    scenario->OverrideTutorialCallingTownName("Bogwell");
    // The second name must be ignored: the label keeps one value, the first.
    scenario->OverrideTutorialCallingTownName("Mudbury");
    const TutorialLabel& label = controller->GetTutorialPartData(3, 0)->TutorialLabel;
    EXPECT_EQ(label.LabelText, "Welcome to {0}!") << "the sentence stays whole, for its translation";
    EXPECT_EQ(label.LabelValues, std::vector<std::string>{"Bogwell"});
}

TEST_F(OpeningTutorialScenario, CollectingTheFirstIncomeNeverOpensThePanelInstead) {
    FakeIncomeIndicator& income = Income();
    std::vector<World::IMapObject*> clicked;
    std::vector<MapBuilding*> paid;
    subs.push_back(
        Events::OnPlayerInputClickObject.Subscribe([&](World::IMapObject* o) { clicked.push_back(o); }));
    subs.push_back(Events::OnBuildingIncome.Subscribe([&](MapBuilding* b) { paid.push_back(b); }));

    // With nothing collectable yet, the call must neither collect nor fall back to a click, unlike
    // the guest tutorial's tap, which opens the panel in that case.
    scenario->CollectBuildingIncomeTutorial();
    EXPECT_EQ(income.collected, 0);
    EXPECT_TRUE(clicked.empty());

    income.collectable = true;
    // Now the income is taken once and reported for cafeB, still without a click.
    scenario->CollectBuildingIncomeTutorial();
    EXPECT_EQ(income.collected, 1);
    EXPECT_EQ(paid, std::vector<MapBuilding*>{cafeB});
    EXPECT_TRUE(clicked.empty());
}

TEST_F(OpeningTutorialScenario, TheViewMovesToTheTutorialBuildingAndTheEndQueuesTheWaitingPrompts) {
    scenario->AdjustViewToBuildingTutorial();
    EXPECT_EQ(camera.target, FootprintMiddle({5, 4}));
    scenario->OpenWaitingFTUEPanel();
    // The comparison fixes the order too: the warning is queued before the daily reward.
    EXPECT_EQ(queued, (std::vector<std::string>{"warning", "daily"}));
}

}  // namespace
}  // namespace Mirewick
