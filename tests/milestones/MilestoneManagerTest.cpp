/*
 * Drives the milestone manager in a real UI scene with milestones built in memory, and checks how
 * goals are paid, saved, shown and browsed. A test changes the numbers of a fake requirement,
 * invokes the progress signal and then runs frames. Payment and the saved index follow the signal
 * at once, while the panel waits for its turn in the interrupt queue, so tests look both before
 * and after the frames. Changes to the milestone list belong before Start, which hands the manager
 * pointers to it. Outcomes are read from the fixture's logs, the UI texts and the preference
 * store.
 */
#include "milestones/MilestoneManager.h"

#include "buildings/SO_BuildingGeneralData.h"
#include "world/SO_BuildingID.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjPoolingManager.h"
#include "core/PlayerInteruptCaseController.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticMilestoneManager.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "milestones/MilestonePanelView.h"
#include "milestones/MilestoneRequirementObj.h"
#include "milestones/MilestoneRewardObj.h"
#include "milestones/SO_Milestone.h"
#include "milestones/SO_MilestoneRequirementType.h"
#include "milestones/SO_MilestoneRewardMaxBuilding.h"
#include "milestones/SO_MilestoneRewardType.h"
#include "milestones/SO_MilestoneReward_UnlockBuilding.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticJsonPrefs.h"
#include "rewards/BeaconManager.h"
#include "rewards/ExternalCaller.h"
#include "rewards/QueuedBeaconService.h"
#include "ui/TweenAnimationPanel.h"

using namespace Mirewick;
using Mirewick::World::StaticPlayerBusyState;

namespace {

/// A requirement the test moves by hand.
class FakeRequirement : public MilestoneRequirementBase {
public:
    int count = 0;
    int target = 1;
    // Mutable because the refresh that counts itself is a const method.
    mutable int progressShown = 0;

    // Going past the target still counts as met.
    bool CheckCompletionStatus() const override { return count >= target; }
    // The shown count is capped at the target: a count of 5 with a target of 4 gives 4 of 4.
    Progress CurrentProgress() const override { return {std::min(count, target), target}; }
    // Counts the call and then passes it on, so the entry on the panel is still refreshed.
    void UpdateProgressUI() const override {
        ++progressShown;
        MilestoneRequirementBase::UpdateProgressUI();
    }
};

/// A reward that writes down when it is paid and re-applied; about building `building`.
class RecordingReward : public MilestoneRewardBase {
public:
    // Keeps a reference to the log, so the log has to outlive the reward.
    RecordingReward(std::vector<std::string>& log, std::string building)
        : _log(log), _building(std::move(building)) {}

    // The prefixes "new" and "old" let a test tell a first payment from a reward applied again
    // after loading.
    void ClaimNewReward() const override { _log.push_back("new " + RewardID); }
    void ClaimOldReward() const override { _log.push_back("old " + RewardID); }
    void UpdateRewardUI() const override {
        StaticMilestoneManager::UpdateUnlockingReward.Invoke(RewardID, "Title", "Value " + RewardID, nullptr);
    }

protected:
    // Lets a test show that naming a building is not enough for the look-ups, which also go by the
    // kind of reward.
    bool NamesBuilding(const std::string& id) const override { return id == _building; }

private:
    std::vector<std::string>& _log;
    std::string _building;
};

constexpr const char* TYPE_A = "Requirement_A";
constexpr const char* TYPE_B = "Requirement_B";

class MilestoneManagerTest : public SaveTestSupport::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        StaticEventsManager::Initialize();
        StaticPlayerBusyState::Initialize();
        subs.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const SO_ID* s) { sounds.push_back(s->ID); }));
        subs.push_back(
            StaticEventsManager::TriggerTutorial.Subscribe([this](const SO_ID* tutorial, int stage) {
                // A null tutorial is written down as "-", so the call still counts.
                tutorials.push_back(tutorial ? tutorial->ID : "-");
                (void)stage;
            }));
        subs.push_back(StaticEventManager::LoadCommonEventData.Subscribe([this] { ++counterLoads; }));
        // M1 to M4 share one requirement kind, so a single signal of that kind concerns whichever
        // of them is current.
        for (int i = 0; i < 4; ++i) {
            AddMilestone("M" + std::to_string(i + 1), TYPE_A);
        }
    }
    void TearDown() override {
        // The scene goes first, so its components are gone before the store fixture is torn down.
        t.reset();
        StoreFixture::TearDown();
    }

    /// A milestone with one fake requirement of `type` and one recording reward.
    SO_Milestone& AddMilestone(const std::string& id, const std::string& type) {
        auto milestone = std::make_unique<SO_Milestone>();
        milestone->ID = id;
        milestone->MilestoneName = "Goal " + id;
        auto requirement = std::make_unique<FakeRequirement>();
        requirement->RequirementID = id + "_Req";
        // Any name other than TYPE_A gets the second type.
        requirement->RequirementType = type == TYPE_A ? &typeA : &typeB;
        milestone->MilestoneRequirement.push_back(std::move(requirement));
        auto reward = std::make_unique<RecordingReward>(rewardLog, "Building_" + id);
        reward->RewardID = id + "_Reward";
        reward->RewardType = &unlockType;
        milestone->MilestoneReward.push_back(std::move(reward));
        milestones.push_back(std::move(milestone));
        // The reference stays good when more milestones are added, because the vector moves the
        // owning pointers and not the milestones.
        return *milestones.back();
    }
    FakeRequirement& Requirement(int index) {
        // Takes the first requirement without checking the index or the type, so it holds only for
        // milestones made by AddMilestone.
        return static_cast<FakeRequirement&>(*milestones[index]->MilestoneRequirement[0]);
    }
    // Changes the number alone; the manager learns of it when a progress signal makes it check
    // again.
    void Meet(int index) { Requirement(index).count = Requirement(index).target; }

    /// Builds the scene as the game does: queue, pool, panel and manager; then loads.
    void Start() {
        t = std::make_unique<EngineTest::UiTestScene>();
        queue = &t->scene.CreateObject("Queue").AddComponent<PlayerInteruptCaseController>();
        t->scene.CreateObject("Pool").AddComponent<ObjPoolingManager>(MilestonePanelView::PoolTemplates(),
                                                                      &t->scene.CreateObject("Parked"));
        auto& canvas = t->scene.CreateObject("Canvas");
        canvas.AddComponent<Engine::UiWidget>(Engine::UiLayout::Stretch()).SetBlocksPointer(false);
        goals = &canvas.CreateChild("_btnOpenMilestone")
                     .AddComponent<Engine::UiButton>(
                         Engine::Sprite(),
                         Engine::UiLayout::At(Engine::UiAnchor::TopLeft, {30, 400}, {130, 130}));
        // Replaces the whole set of references, so the fields below must be filled after it. On a
        // restart this also drops the pointers into the destroyed scene.
        refs = MilestonePanelView::Build(canvas, goals);
        for (const auto& m : milestones) {
            // These are borrowed pointers; the fixture keeps ownership.
            refs.milestoneDataList.push_back(m.get());
        }
        refs.milestoneTutorial = &tutorial;
        refs.sfxOnMilestoneReached = &reached;
        refs.sfxOnMilestoneButtonClicked = &click;
        refs.sfxOnOpenUI = &open;
        refs.sfxOnCloseUI = &close;
        // Takes the references as they are now, so the list, the tutorial and the sounds have to
        // be set by this point.
        manager = &t->scene.CreateObject("MilestoneManager").AddComponent<MilestoneManager>(refs);
        // Comes last because the manager must exist to hear the signal that makes it load its
        // saved index.
        StaticMilestoneManager::OnLoadData.Invoke();
    }
    /// The game is on screen: the queue starts, the loaded town is checked.
    void GameReady() { StaticEventsManager::OnGameReady.Invoke(); }
    // Counts sixty frames to the second and drops any fraction: 0.7 gives 42 frames, enough to
    // pass the queue's half second of calm.
    void Frames(double seconds) {
        for (int i = 0; i < int(seconds * 60.0); ++i) {
            t->Frame();
        }
    }
    /// A restart: the store reloads the files as the next start would.
    void Restart() {
        // Flushed first, so the reloaded store finds what the run before it saved.
        StaticJsonPrefs::FlushCachedData();
        t.reset();
        StoreFixture::Restart();
        StaticEventsManager::Initialize();
        StaticPlayerBusyState::Initialize();
        subs.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const SO_ID* s) { sounds.push_back(s->ID); }));
        // Emptied before loading, so the log then holds just what the restart itself applies. The
        // fake requirements are not rebuilt and keep their counts.
        rewardLog.clear();
        Start();
    }
    bool PanelShown() const { return refs.milestoneGO->IsActiveSelf(); }
    // The default is a number no test expects, so a missing key cannot pass for index 0.
    int SavedIndex() const { return StaticJsonPrefs::GetInt(MilestoneManager::MILESTONE_INDEX_SAVE, -99); }
    // A missing text widget gives a readable mismatch instead of a crash.
    std::string Text(Engine::UiText* text) const { return text ? text->Text() : "<none>"; }

    SO_MilestoneRequirementType typeA{TYPE_A, "A"};
    SO_MilestoneRequirementType typeB{TYPE_B, "B"};
    SO_MilestoneRewardType unlockType{"Milestone_Reward_Type_003", "New Building"};
    SO_ID tutorial{"Milestone"}, reached{"Reached"}, click{"Click"}, open{"Open"}, close{"Close"};
    // Declared before the scene, so the milestones outlive the manager that points to them.
    std::vector<std::unique_ptr<SO_Milestone>> milestones;
    std::vector<std::string> rewardLog;
    std::vector<std::string> sounds;
    std::vector<std::string> tutorials;
    int counterLoads = 0;
    std::vector<Engine::Subscription> subs;

    std::unique_ptr<EngineTest::UiTestScene> t;
    // This and the other raw pointers into the scene are stale after t.reset() until Start fills
    // them again.
    PlayerInteruptCaseController* queue = nullptr;
    Engine::UiButton* goals = nullptr;
    MilestoneManager::References refs;
    MilestoneManager* manager = nullptr;
};

}  // namespace

TEST_F(MilestoneManagerTest, ANewPlayerStartsAtTheFirstMilestoneWithNothingReapplied) {
    Start();
    EXPECT_EQ(manager->CurrentMilestone(), milestones[0].get());
    EXPECT_EQ(manager->CurrentMilestoneIndex(), 0);
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 0);
    EXPECT_TRUE(rewardLog.empty());
    EXPECT_EQ(counterLoads, 1);  // the lifetime counters load before requirements read them
    // Loading alone writes nothing; the index is first saved when a milestone is reached.
    EXPECT_FALSE(StaticJsonPrefs::HasKey(MilestoneManager::MILESTONE_INDEX_SAVE));
    EXPECT_EQ(Text(refs.txtGoalName), "Goal M1");
    EXPECT_EQ(Text(refs.txtGoalProgress), "0/1");
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M1");
    ASSERT_EQ(manager->RequirementEntries().size(), 1u);
    EXPECT_EQ(manager->RequirementEntries()[0]->Object().Name(), "MilestoneRequirementSlot_M1_Req");
}

TEST_F(MilestoneManagerTest, ReachingAMilestonePaysAtOnceSavesAndShowsThePanelInTheQueuesTurn) {
    Start();
    GameReady();
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);

    // No frame has run since the signal, so everything up to the hidden panel happened inside that
    // one call.
    EXPECT_EQ(rewardLog, std::vector<std::string>{"new M1_Reward"});
    EXPECT_EQ(manager->CurrentMilestone(), milestones[1].get());
    EXPECT_EQ(SavedIndex(), 1);
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());  // a write is on its way
    EXPECT_EQ(Text(refs.txtGoalName), "Goal M2");
    EXPECT_TRUE(manager->IsClaimingReward());
    EXPECT_FALSE(PanelShown());  // the queue waits for half a second of calm

    Frames(0.7);
    EXPECT_TRUE(PanelShown());
    // The claim ends when the panel shows, not when the reward is paid.
    EXPECT_FALSE(manager->IsClaimingReward());
    // The shown index stays on the reached milestone although the current one has already moved on
    // to 1.
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 0);
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M1");
    EXPECT_EQ(Text(refs.txtMilestoneState), MilestoneManager::STATE_REACHED);
    EXPECT_TRUE(StaticPlayerBusyState::isPanelActive);
    EXPECT_EQ(tutorials, std::vector<std::string>{"Milestone"});
    EXPECT_EQ(sounds, std::vector<std::string>{"Reached"});
    // Paid once: further progress of the reached milestone's kind pays nothing more.
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    EXPECT_EQ(rewardLog.size(), 1u);
}

TEST_F(MilestoneManagerTest, AMilestoneMetWhileAPanelIsOpenWaitsUntilItCloses) {
    Start();
    GameReady();
    // Opened by hand, which marks the player as busy and so holds the queue back.
    manager->SetMilestoneGOState(true);
    EXPECT_TRUE(StaticPlayerBusyState::isPanelActive);
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    EXPECT_EQ(rewardLog, std::vector<std::string>{"new M1_Reward"});  // paid at once all the same
    // Four times the half second the queue needs, so it is the open panel that holds the milestone
    // back and not a short wait.
    Frames(2.0);
    EXPECT_EQ(tutorials.size(), 0u);  // not shown while the player is busy
    manager->SetMilestoneGOState(false);
    EXPECT_FALSE(PanelShown());
    Frames(0.7);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M1");
    EXPECT_EQ(tutorials.size(), 1u);
}

TEST_F(MilestoneManagerTest, ThePanelPopsOpenOnceShownAndNothingRunsOnItWhileHidden) {
    Start();
    GameReady();
    auto* animation = refs.milestoneGO->FindChild("MilestoneBoard")->GetComponent<TweenAnimationPanel>();
    ASSERT_NE(animation, nullptr);
    // Captures from before the first opening, so the check at the end covers all three ways the
    // panel opens.
    Engine::LogCapture log;

    // The Goals button and the goals' tutorial open the closed panel alike.
    for (const auto& open : std::vector<std::function<void()>>{
             [this] { goals->OnClick.Invoke(); },
             [] { StaticMilestoneManager::SetMilestonePnlState.Invoke(true); }}) {
        open();
        EXPECT_TRUE(PanelShown());
        // Read before any frame runs: the animation must start in the call that opens the panel.
        EXPECT_TRUE(animation->IsAnimating());
        Frames(0.7);
        EXPECT_FALSE(animation->IsAnimating());
        // Closed again, so the next way of opening also starts from a hidden panel.
        manager->SetMilestoneGOState(false);
    }
    // A goal reached while the panel is closed shows it in the queue's turn.
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    Frames(0.7);
    EXPECT_TRUE(PanelShown());
    // This warning would mean that something tried to start a routine while its object was still
    // hidden.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "Routine not started"));
}

TEST_F(MilestoneManagerTest, TheRequirementsHeadingSaysDoneOnlyAboveAReachedMilestone) {
    Start();
    GameReady();
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    Frames(0.7);
    ASSERT_TRUE(PanelShown());  // the reached milestone's own panel
    struct Case {
        int shown;
        const char* state;
        const char* heading;
    };
    // After M1 is reached the current index is 1, so 0, 1 and 2 stand for reached, current and
    // ahead. The return to 0 checks that the heading also changes back to done.
    for (const Case& c : {Case{0, MilestoneManager::STATE_REACHED, MilestoneManager::REQUIREMENTS_DONE},
                          Case{1, MilestoneManager::STATE_CURRENT, MilestoneManager::REQUIREMENTS_TO_DO},
                          Case{2, MilestoneManager::STATE_AHEAD, MilestoneManager::REQUIREMENTS_TO_DO},
                          Case{0, MilestoneManager::STATE_REACHED, MilestoneManager::REQUIREMENTS_DONE}}) {
        // Browsing moves one milestone at a time, so the two loops walk to the wanted one from
        // either side.
        while (manager->CurrentlyShowedMilestoneIndex() < c.shown) {
            manager->OnNextMilestone();
        }
        while (manager->CurrentlyShowedMilestoneIndex() > c.shown) {
            manager->OnPreviousMilestone();
        }
        EXPECT_EQ(Text(refs.txtMilestoneState), c.state) << "milestone " << c.shown;
        EXPECT_EQ(Text(refs.txtRequirementsTitle), c.heading) << "milestone " << c.shown;
    }
}

TEST_F(MilestoneManagerTest, MilestonesMetTogetherAreReachedOneAfterTheOtherEachWithItsOwnTurn) {
    Start();
    GameReady();
    Meet(0);
    Meet(1);
    // One signal is enough for both: it pays M1, and showing M1's panel brings on the check that
    // pays M2.
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    // Only the first is paid until its panel has shown.
    EXPECT_EQ(rewardLog, std::vector<std::string>{"new M1_Reward"});
    Frames(0.7);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M1");
    // Showing it reaches the next one, which waits for the next turn.
    EXPECT_EQ(rewardLog, (std::vector<std::string>{"new M1_Reward", "new M2_Reward"}));
    // The index counts paid milestones, so it is already 2 while M2 still waits for its own panel.
    EXPECT_EQ(SavedIndex(), 2);
    Frames(2.0);
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M1");  // the player is still looking at it
    manager->SetMilestoneGOState(false);
    Frames(0.7);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M2");
    EXPECT_EQ(tutorials.size(), 2u);
}

TEST_F(MilestoneManagerTest, TheLastMilestoneLeavesNoneCurrentAndEveryRewardIsReappliedAfterARestart) {
    Start();
    GameReady();
    for (int i = 0; i < 4; ++i) {
        Meet(i);
    }
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    // Each turn shows one reached milestone and closes it. Without the closing the player would
    // stay busy and the next one would not get its turn.
    for (int turn = 0; turn < 4; ++turn) {
        Frames(0.7);
        manager->SetMilestoneGOState(false);
    }
    EXPECT_EQ(manager->CurrentMilestone(), nullptr);
    // An index equal to the size of the list stands for all reached, which is why no milestone is
    // current.
    EXPECT_EQ(manager->CurrentMilestoneIndex(), 4);
    EXPECT_EQ(SavedIndex(), 4);
    EXPECT_EQ(rewardLog.size(), 4u);
    EXPECT_EQ(Text(refs.txtGoalName), MilestoneManager::ALL_REACHED_TEXT);
    EXPECT_EQ(Text(refs.txtGoalProgress), "");
    EXPECT_FLOAT_EQ(refs.goalProgressSlider->Value(), 1.0f);
    // Nothing is left to reach.
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke("");
    EXPECT_EQ(rewardLog.size(), 4u);

    Restart();
    EXPECT_EQ(manager->CurrentMilestone(), nullptr);
    // The index of 4 has no milestone to show, so the panel falls back to the last one, at 3.
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 3);
    EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M4");
    EXPECT_EQ(Text(refs.txtMilestoneState), MilestoneManager::STATE_REACHED);
    // Every entry is "old" and in list order: a restart applies the rewards again but does not pay
    // them a second time.
    EXPECT_EQ(rewardLog,
              (std::vector<std::string>{"old M1_Reward", "old M2_Reward", "old M3_Reward", "old M4_Reward"}));
    GameReady();
    Frames(1.0);
    // Milestones reached before the restart are not announced again.
    EXPECT_FALSE(PanelShown());
}

TEST_F(MilestoneManagerTest, ARestartKeepsTheIndexAndReappliesOnlyReachedMilestones) {
    Start();
    GameReady();
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    // Restarted before any frame could show the panel, so the saved index alone has to carry the
    // payment over.
    Restart();
    EXPECT_EQ(manager->CurrentMilestone(), milestones[1].get());
    EXPECT_EQ(rewardLog, std::vector<std::string>{"old M1_Reward"});
    // With a milestone still open, the panel starts at the current one and not at the last
    // reached.
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 1);
}

TEST_F(MilestoneManagerTest, ASavedIndexOutsideTheListIsHeldToIt) {
    struct Case {
        int saved;
        int current;
    };
    // The saved 9 is held to 4, the size of the list, and -3 to 0. The number of rewards applied
    // again follows the corrected index: four and none.
    for (const Case& c : {Case{9, 4}, Case{-3, 0}}) {
        SCOPED_TRACE(c.saved);
        // Stored before Start, because the manager reads the index while loading.
        StaticJsonPrefs::SetInt(MilestoneManager::MILESTONE_INDEX_SAVE, c.saved);
        Engine::LogCapture log;
        Start();
        EXPECT_EQ(manager->CurrentMilestoneIndex(), c.current);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "outside the 4 milestones"));
        EXPECT_EQ(rewardLog.size(), std::size_t(c.current));
        rewardLog.clear();
        // The old manager must be gone before the next case stores its index and builds another
        // scene.
        t.reset();
    }
}

TEST_F(MilestoneManagerTest, ProgressOfOneKindRefreshesOnlyThatKindButChecksEveryRequirement) {
    // M5 is made just for its requirement of the second kind, which moves into M1; the emptied
    // milestone is then dropped so the list is back to four.
    AddMilestone("M5", TYPE_B);
    milestones[0]->MilestoneRequirement.push_back(std::move(milestones[4]->MilestoneRequirement[0]));
    // Stays valid after the pop below, because the requirement now belongs to M1.
    auto& other = static_cast<FakeRequirement&>(*milestones[0]->MilestoneRequirement[1]);
    milestones.pop_back();
    Start();
    GameReady();
    // Progress of the second kind refreshes that entry alone, and reaches nothing yet.
    const int beforeA = Requirement(0).progressShown;
    const int beforeB = other.progressShown;
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_B);
    EXPECT_EQ(Requirement(0).progressShown, beforeA);
    EXPECT_EQ(other.progressShown, beforeB + 1);
    EXPECT_TRUE(rewardLog.empty());

    const int shownA = Requirement(0).progressShown;
    const int shownB = other.progressShown;

    Meet(0);
    // Its target is still the default 1, so both requirements of M1 are now met.
    other.count = 1;
    // A frog arriving re-checks the milestone although it counts no frogs.
    StaticMilestoneManager::UpdateRequirementProgress.Invoke("Requirement_FrogCount");
    // No entry is of the signalled kind, so neither is refreshed, yet the milestone is still
    // checked and paid.
    EXPECT_EQ(Requirement(0).progressShown, shownA);
    EXPECT_EQ(other.progressShown, shownB);
    EXPECT_EQ(rewardLog, std::vector<std::string>{"new M1_Reward"});
}

TEST_F(MilestoneManagerTest, TheGoalsButtonSumsTheCurrentMilestonesProgress) {
    AddMilestone("M5", TYPE_B);
    milestones[0]->MilestoneRequirement.push_back(std::move(milestones[4]->MilestoneRequirement[0]));
    auto& other = static_cast<FakeRequirement&>(*milestones[0]->MilestoneRequirement[1]);
    milestones.pop_back();
    Requirement(0).target = 3;
    other.target = 5;
    Start();
    Requirement(0).count = 2;
    other.count = 1;
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_B);
    // The sum covers both requirements although the signal named one kind: 2 of 3 and 1 of 5 make
    // 3 of 8.
    EXPECT_EQ(Text(refs.txtGoalProgress), "3/8");
    EXPECT_FLOAT_EQ(refs.goalProgressSlider->Value(), 3.0f / 8.0f);
    // The panel shows each requirement on its own entry.
    manager->SetMilestoneGOState(true);
    ASSERT_EQ(manager->RequirementEntries().size(), 2u);
    EXPECT_EQ(
        manager->RequirementEntries()[0]->Object().FindChild("Count")->GetComponent<Engine::UiText>()->Text(),
        "2/3");
    EXPECT_EQ(
        manager->RequirementEntries()[1]->Object().FindChild("Count")->GetComponent<Engine::UiText>()->Text(),
        "1/5");
}

TEST_F(MilestoneManagerTest, BrowsingStopsAtBothEndsWithoutASound) {
    Start();
    // Already at index 0, so the step back must change nothing and stay silent.
    manager->OnPreviousMilestone();
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 0);
    EXPECT_TRUE(sounds.empty());
    for (int i = 1; i <= 3; ++i) {
        manager->OnNextMilestone();
        EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), i);
        EXPECT_EQ(Text(refs.txtMilestoneName), "Goal M" + std::to_string(i + 1));
        EXPECT_EQ(Text(refs.txtMilestoneState), MilestoneManager::STATE_AHEAD);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "Click", "Click"}));
    manager->OnNextMilestone();
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 3);
    // The refused step past the end adds no fourth click.
    EXPECT_EQ(sounds.size(), 3u);
    // Opening the panel does not move the shown milestone; it plays the open sound.
    manager->SetMilestoneGOState(true);
    EXPECT_EQ(manager->CurrentlyShowedMilestoneIndex(), 3);
    EXPECT_EQ(sounds.back(), "Open");
    manager->SetMilestoneGOState(false);
    EXPECT_EQ(sounds.back(), "Close");
    // The panel's entries are the shown milestone's, none left over from the ones before.
    EXPECT_EQ(manager->RequirementEntries().size(), 1u);
    EXPECT_EQ(manager->RewardEntries().size(), 1u);
    EXPECT_EQ(manager->RewardEntries()[0]->GetRewardID(), "M4_Reward");
}

TEST_F(MilestoneManagerTest, AReachedMilestoneShowsItsRequirementsMetWhateverTheTownIsNow) {
    // Set before Start; a target above 1 lets the count later fall to a value that is neither zero
    // nor full.
    Requirement(0).target = 4;
    Start();
    GameReady();
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    // Lowered after the payment but before the panel shows, so the panel would read 1/4 if it
    // asked the requirement again.
    Requirement(0).count = 1;  // buildings removed since
    Frames(0.7);
    ASSERT_EQ(manager->RequirementEntries().size(), 1u);
    Engine::SceneObject& entry = manager->RequirementEntries()[0]->Object();
    EXPECT_EQ(entry.FindChild("Count")->GetComponent<Engine::UiText>()->Text(), "4/4");
    EXPECT_FLOAT_EQ(entry.FindChild("Progress")->GetComponent<Engine::UiSlider>()->Value(), 1.0f);
}

TEST_F(MilestoneManagerTest, RewardsTakeACurrencyEntryOnlyForTheTwoCurrencyTypes) {
    SO_MilestoneRewardType pebbles{"Milestone_Reward_Type_001", "Pebbles"};
    SO_MilestoneRewardType shiny{"Milestone_Reward_Type_002", "ShinyPebbles"};
    auto& m = *milestones[0];
    // Added behind the reward M1 already has, which gives four entries in the order unlock,
    // pebbles, shiny, unlock.
    for (auto* type : {&pebbles, &shiny, &unlockType}) {
        auto reward = std::make_unique<RecordingReward>(rewardLog, "");
        reward->RewardID = "R_" + type->RewardID;
        reward->RewardType = type;
        m.MilestoneReward.push_back(std::move(reward));
    }
    Start();
    ASSERT_EQ(manager->RewardEntries().size(), 4u);
    // Entries keep the order of the rewards, while the type decides which of the two parents holds
    // them.
    EXPECT_EQ(manager->RewardEntries()[0]->Object().Parent(), refs.parentUnlockReward);
    EXPECT_EQ(manager->RewardEntries()[1]->Object().Parent(), refs.parentCurrencyReward);
    EXPECT_EQ(manager->RewardEntries()[2]->Object().Parent(), refs.parentCurrencyReward);
    EXPECT_EQ(manager->RewardEntries()[3]->Object().Parent(), refs.parentUnlockReward);
    // Browsing away gives every entry back to its own pool, to be taken again.
    manager->OnNextMilestone();
    manager->OnPreviousMilestone();
    EXPECT_EQ(manager->RewardEntries().size(), 4u);
    EXPECT_EQ(manager->RewardEntries()[3]->GetRewardID(), "R_Milestone_Reward_Type_003");
    EXPECT_EQ(manager->RewardEntries()[3]->Object().Name(),
              "MilestoneRewardSlot_R_Milestone_Reward_Type_003");
}

TEST_F(MilestoneManagerTest, LookupsAnswerTheNextMilestoneWithSuchARewardOrMinusOne) {
    SO_BuildingID cafeID("Cafe", "Lily Cafe");
    SO_BuildingGeneralData cafe;
    cafe.VariantID = &cafeID;
    auto unlock = std::make_unique<SO_MilestoneReward_UnlockBuilding>();
    unlock->SetBuilding(&cafe, {256, 352});
    unlock->RewardID = "Unlock_Cafe";
    unlock->RewardType = &unlockType;
    // The unlock sits at index 1 and the slot rewards at 2 and 3, so each look-up has a different
    // first answer.
    milestones[1]->MilestoneReward.push_back(std::move(unlock));
    for (int i : {2, 3}) {
        auto slots = std::make_unique<SO_MilestoneRewardMaxBuilding>();
        slots->SetBuilding(&cafe, {256, 352});
        slots->RewardID = "Slots_Cafe_" + std::to_string(i);
        slots->RewardType = &unlockType;
        milestones[i]->MilestoneReward.push_back(std::move(slots));
    }
    Start();
    GameReady();
    using S = StaticMilestoneManager;
    EXPECT_EQ(S::GetMilestoneLevelUnlockedBuilding("Cafe"), 1);
    // Both 2 and 3 would fit; the nearer one is answered.
    EXPECT_EQ(S::GetMilestoneLevelIncreaseBuildingAmount("Cafe"), 2);
    // No reward raises the level of this building, so there is no milestone to name.
    EXPECT_EQ(S::GetMilestoneLevelIncreaseBuildingLevel("Cafe"), -1);
    EXPECT_EQ(S::GetMilestoneLevelUnlockedBuilding("Library"), -1);
    // The recording rewards name their buildings but are none of the three kinds.
    EXPECT_EQ(S::GetMilestoneLevelUnlockedBuilding("Building_M2"), -1);
    // The goal a look-up answers is named by its index; past the list's ends there is none.
    EXPECT_EQ(S::GetMilestoneName(1), "Goal M2");
    EXPECT_EQ(S::GetMilestoneName(-1), "");
    EXPECT_EQ(S::GetMilestoneName(int(milestones.size())), "");

    // Reached milestones are never answered.
    for (int i : {0, 1, 2}) {
        Meet(i);
    }
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    // One turn for each met milestone, since the next is paid when the panel of the one before it
    // shows.
    for (int turn = 0; turn < 3; ++turn) {
        Frames(0.7);
        manager->SetMilestoneGOState(false);
    }
    ASSERT_EQ(manager->CurrentMilestoneIndex(), 3);
    EXPECT_EQ(S::GetMilestoneLevelUnlockedBuilding("Cafe"), -1);
    // The reward at 2 has been reached by now. The answer 3 is the current milestone itself, so
    // the search includes it.
    EXPECT_EQ(S::GetMilestoneLevelIncreaseBuildingAmount("Cafe"), 3);

    // The manager leaves its look-ups when it goes.
    t.reset();
    // The look-ups are callable members and are tested for being empty here, not called.
    EXPECT_FALSE(S::GetMilestoneLevelUnlockedBuilding);
    EXPECT_FALSE(S::GetMilestoneName);
}

namespace {

/// An analytics service that is always available and writes down what reaches it.
class RecordingBeacon : public QueuedBeaconService {
public:
    std::string CheckAndFixDependencies() override { return STATUS_AVAILABLE; }
    void LogEvent(BeaconEvent event) override {
        // Writes the name alone, or the name with its first parameter as "key=value"; further
        // parameters are left out of the record.
        sent.push_back(event.name + (event.params.empty()
                                         ? ""
                                         : " " + event.params[0].first + "=" + event.params[0].second));
    }
    std::vector<std::string> sent;
};

}  // namespace

TEST_F(MilestoneManagerTest, ReachingAMilestoneReportsItsLevelToAnalyticsWhenAnalyticsIsOn) {
    Start();
    auto beacon = std::make_shared<RecordingBeacon>();
    // Added before the game is ready, so it is in the scene when that signal comes.
    t->scene.CreateObject("ExternalCaller").AddComponent<ExternalCaller>(beacon);
    GameReady();
    // Six frames give the service time to come up before the first milestone is reported.
    Frames(0.1);
    ASSERT_NE(ExternalStatic::beaconManager, nullptr);
    Meet(0);
    Meet(1);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    Frames(0.7);
    // The login comes before the milestones, and the second level is sent in the same wait,
    // because showing M1 reaches M2.
    EXPECT_EQ(beacon->sent,
              (std::vector<std::string>{"login", "Milestone_Progress Milestone_Progression=Milestone Level 1",
                                        "Milestone_Progress Milestone_Progression=Milestone Level 2"}));
    // Levels are counted from 1 and indices from 0, so index 11 reads as level 12.
    EXPECT_EQ(MilestoneManager::ProgressionText(11), "Milestone Level 12");
}

TEST_F(MilestoneManagerTest, WithAnalyticsOffReachingAMilestoneSendsNothingAndStillPays) {
    Start();
    t->scene.CreateObject("ExternalCaller").AddComponent<ExternalCaller>(nullptr);
    GameReady();
    Frames(0.1);
    // Without a service the shared manager stays null, and reaching a milestone has to cope with
    // that.
    EXPECT_EQ(ExternalStatic::beaconManager, nullptr);
    Meet(0);
    StaticMilestoneManager::UpdateRequirementProgress.Invoke(TYPE_A);
    // Payment and saving must come out the same as with analytics on.
    EXPECT_EQ(rewardLog, std::vector<std::string>{"new M1_Reward"});
    EXPECT_EQ(SavedIndex(), 1);
}
