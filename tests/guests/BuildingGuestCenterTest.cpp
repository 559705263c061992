/*
 * Takes a guest lodge through arrival, stay, departure and claiming, with a clock moved by hand
 * and the guest panel replaced by callbacks that record what they receive. A test places a lodge,
 * taps it to capture the panel's confirm callback, answers that with a mat, then sets the clock
 * and sends a tick. Payouts are read from the backpack and wallet of the shared guest world.
 * Restart builds a new scene and manager over the same store, which is how loading is tested;
 * lodge references taken before it must not be used afterwards.
 */
#include "guests/BuildingGuestCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuestTestSupport.h"
#include "core/SO_ID.h"
#include "core/StaticAnimalGuestManager.h"
#include "engine/Scene.h"
#include "guests/AnimalGuestManager.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/StaticJsonPrefs.h"

using namespace Mirewick;

namespace {

/// A guest manager and lodges in a scene, and the guest panel's channels answered by the test.
class GuestCenterTest : public GuestTestSupport::GuestWorld {
protected:
    void SetUp() override {
        GuestWorld::SetUp();
        // The Hedgehog is due 60 seconds after a mat is set out and stays 300 more, so its stay
        // runs from second 60 to second 360.
        AddGuest("Hedgehog", {{"Cafe", 15}}, {{"Berry", 10}}, 60, 300);
        town = {{"Cafe", 1}};
        look.guestStayTutorial = &stay;
        look.guestLeaveTutorial = &leave;
        look.mat = Engine::Sprite("guests/picnic_mat.svg", {192, 96});
        subs.push_back(StaticGuestUIManager::OnSetUpGuestPanelUI.Subscribe(
            [this](AnimalGuestBuildingData*, std::function<void(const std::vector<std::string>&)> cb) {
                ++panelOpened;
                // No panel opens here; the callback is kept so that SetOut can play the player's
                // confirm.
                setOut = cb;
            }));
        subs.push_back(StaticGuestUIManager::OnSetUpGuestPanelUIWithReward.Subscribe(
            [this](Callback, const std::vector<AnimalRewardTransferData>& r) { shownRewards = r; }));
        subs.push_back(StaticGuestUIManager::OnCloseGuestUI.Subscribe([this] { ++panelClosed; }));
        subs.push_back(StaticEventsManager::TriggerTutorial.Subscribe(
            [this](const SO_ID* t, int) { tutorials.push_back(t ? t->ID : "-"); }));
        World::PlayerDataEvents::OnBuildingDataModified =
            [this](std::shared_ptr<World::PlayerBuildingData> r) { modified.push_back(r->BuildingUniqueID); };
        Restart();
    }
    void TearDown() override {
        // The scene goes first, while the hook, backpack and wallet are still set up. The hook
        // captures this fixture, so it is cleared before the fixture is destroyed.
        scene.reset();
        World::PlayerDataEvents::OnBuildingDataModified = nullptr;
        GuestWorld::TearDown();
    }
    /// A start of the game: the manager loads the records.
    void Restart() {
        // The assignment alone would build the new scene before destroying the old one; the reset
        // ends the old manager and its lodges first.
        scene.reset();
        scene = std::make_unique<Engine::Scene>();
        manager =
            &scene->CreateObject("Manager").AddComponent<AnimalGuestManager>(&centerID, guestList, look);
        // A fixed draw of 0 makes what the manager leaves to chance repeatable.
        manager->SetRandom([](float) { return 0.0f; });
        StaticAnimalGuestManager::OnLoadData.Invoke();
    }
    // Puts a building with the given ID on the map; an empty ID plays one that has none yet. The
    // component and the record both get the ID before SetupObject runs.
    BuildingGuestCenter& Place(const std::string& uniqueID) {
        auto& lodge = scene->CreateObject("Lodge").AddComponent<BuildingGuestCenter>();
        World::PlayerBuildingData record;
        record.BuildingUniqueID = uniqueID;
        lodge.SetUniqueID(uniqueID);
        lodge.SetupObject(record);
        return lodge;
    }
    // Seconds count from Start, not from the previous call: At(50) then At(70) gives second 70,
    // not 120. The clock is set before the tick, so listeners read the new time.
    void At(double seconds) {
        clock.Set(GuestTestSupport::Start().AddSeconds(seconds));
        StaticEventsManager::OnOneSecondRuntime.Invoke(int(seconds));
    }
    // The tap makes the lodge ask for the panel, and the captured callback answers with one entry
    // per place, "" for an empty one. Use it only when no reward is waiting, since that tap would
    // claim instead of opening the mat.
    void SetOut(BuildingGuestCenter& lodge, std::vector<std::string> mat) {
        lodge.OnPlayerClick();
        ASSERT_TRUE(setOut);
        setOut(mat);
    }

    SO_BuildingID centerID{"GuestCenter", "Guest Lodge"};
    SO_ID stay{"GuestStay"}, leave{"GuestLeave"};
    BuildingGuestCenter::Look look;
    std::unique_ptr<Engine::Scene> scene;
    // Owned by the scene and replaced at each Restart.
    AnimalGuestManager* manager = nullptr;
    int panelOpened = 0;
    int panelClosed = 0;
    std::function<void(const std::vector<std::string>&)> setOut;
    std::vector<AnimalRewardTransferData> shownRewards;
    std::vector<std::string> tutorials;
    std::vector<std::string> modified;
    std::vector<Engine::Subscription> subs;
};

}  // namespace

TEST_F(GuestCenterTest, ALodgeKeepsItsIDAndOneWithoutGetsANewOne) {
    BuildingGuestCenter& lodge = Place("Lodge_1");
    EXPECT_EQ(lodge.GuestRecord().BuildingID, "Lodge_1");
    EXPECT_TRUE(modified.empty());
    BuildingGuestCenter& other = Place("");
    // rfind from position 0 can match only at the start, so this checks that the new ID begins
    // with the ID in centerID.
    EXPECT_EQ(other.GuestRecord().BuildingID.rfind("GuestCenter", 0), 0u) << other.GuestRecord().BuildingID;
    EXPECT_EQ(other.BuildingUniqueID(), other.GuestRecord().BuildingID);
    EXPECT_EQ(modified, std::vector<std::string>{other.GuestRecord().BuildingID})
        << "the town record follows";
    EXPECT_EQ(manager->CurrentSaveData().GuestBuildingDataList.size(), 2u);
    EXPECT_EQ(manager->Centers().size(), 2u);
}

TEST_F(GuestCenterTest, TheGuestComesAfterItsDelayEatsTheMatAndPaysItsStayReward) {
    BuildingGuestCenter& lodge = Place("Lodge_1");
    EXPECT_FALSE(lodge.IsFollowingTick());
    SetOut(lodge, {"Berry", "", "Berry", ""});
    EXPECT_EQ(lodge.CurrentGuest(), guestList[0]);
    EXPECT_EQ(lodge.ShownMatItems(), 2);
    EXPECT_TRUE(lodge.IsFollowingTick());
    // One second short of the delay. The next tick lands exactly on 60, which already counts as
    // arrived.
    At(59);
    EXPECT_FALSE(lodge.IsAbleClaimReward());
    EXPECT_FALSE(lodge.IsGuestShown());
    At(60);
    EXPECT_TRUE(lodge.IsGuestShown());
    EXPECT_TRUE(lodge.IsRewardShown());
    EXPECT_TRUE(lodge.IsRewardMarkShown());
    EXPECT_EQ(lodge.ShownMatItems(), 0);
    EXPECT_EQ(lodge.GuestRecord().PlacedItemList, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(tutorials, std::vector<std::string>{"GuestStay"});
    EXPECT_EQ(panelClosed, 1) << "an open guest panel closes when the guest arrives";
    At(200);
    EXPECT_EQ(tutorials.size(), 1u);

    lodge.OnPlayerClick();
    EXPECT_EQ(Held("Honey"), 2);
    ASSERT_EQ(shownRewards.size(), 1u);
    EXPECT_EQ(shownRewards[0].Amount, 2);
    EXPECT_TRUE(lodge.IsGuestShown()) << "she waves goodbye";
    EXPECT_FALSE(lodge.IsRewardMarkShown());
    EXPECT_FALSE(lodge.IsFollowingTick());
    EXPECT_EQ(lodge.GuestRecord().GuestID, "");
    // The next tap opens the mat again.
    lodge.OnPlayerClick();
    // SetOut caused the first opening and this tap the second; the claiming tap in between opened
    // nothing.
    EXPECT_EQ(panelOpened, 2);
}

TEST_F(GuestCenterTest, AGuestGoneBetweenTwoTicksLeavesItsMatAndPaysItsLeaveReward) {
    BuildingGuestCenter& lodge = Place("Lodge_1");
    SetOut(lodge, {"Berry", "Berry", "", ""});
    // The stay ended at 60 + 300 = 360 and no tick fell inside it, so the leave reward is due and
    // the berries remain.
    At(400);  // the whole stay passed unseen
    EXPECT_FALSE(lodge.IsGuestShown());
    EXPECT_TRUE(lodge.IsAbleClaimReward());
    EXPECT_FALSE(lodge.IsAbleClaimFullReward());
    EXPECT_TRUE(lodge.IsFollowingTick());
    lodge.OnPlayerClick();
    // The starting 1000 plus the fixed leave reward of 50.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1050);
    EXPECT_EQ(lodge.GuestRecord().PlacedItemList, (std::vector<std::string>{"Berry", "Berry", "", ""}));
}

TEST_F(GuestCenterTest, AStartGoesStraightToTheStateTheClockGives) {
    {
        BuildingGuestCenter& lodge = Place("Lodge_1");
        SetOut(lodge, {"Berry", "Berry", "", ""});
    }
    StaticJsonPrefs::FlushCachedData();
    struct Case {
        // Seconds from Start at which the game starts again: 30 is before the stay, 100 within it
        // and 500 after it. Taken without their sign, -100 would fall within the stay and -500
        // after it.
        double after;
        bool guest, gift, following;
        int mat;
        const char* tutorial;
    };
    // A clock that reads earlier than the call (set back since) counts no time at all: the guest
    // is still on its way, neither brought early nor sent away with its stay reward unpaid.
    for (const Case& c :
         {Case{30, false, false, true, 2, nullptr}, Case{100, true, true, true, 0, "GuestStay"},
          Case{500, false, true, false, 0, "GuestLeave"}, Case{-100, false, false, true, 2, nullptr},
          Case{-500, false, false, true, 2, nullptr}}) {
        SCOPED_TRACE(c.after);
        tutorials.clear();
        clock.Set(GuestTestSupport::Start().AddSeconds(c.after));
        Restart();
        BuildingGuestCenter& lodge = Place("Lodge_1");
        EXPECT_EQ(lodge.IsGuestShown(), c.guest);
        EXPECT_EQ(lodge.IsRewardShown(), c.gift);
        EXPECT_EQ(lodge.IsRewardMarkShown(), c.gift);
        // At 500 a loaded lodge does not follow the tick and its mat is empty. A lodge already on
        // the map when the stay passes unseen, as in the test above, keeps following and keeps its
        // berries.
        EXPECT_EQ(lodge.IsFollowingTick(), c.following);
        EXPECT_EQ(lodge.ShownMatItems(), c.mat);
        EXPECT_EQ(tutorials, c.tutorial ? std::vector<std::string>{c.tutorial} : std::vector<std::string>{});
        // Loading changes nothing in the store but the eaten mat.
        std::string error;
        const auto stored =
            AnimalGuestData::FromJson(StaticJsonPrefs::GetString(AnimalGuestManager::GUEST_SAVE), error);
        ASSERT_TRUE(stored) << error;
        // Call time, guest and lodge must come back unchanged, because a later start works out the
        // guest's state from them.
        const AnimalGuestBuildingData mat{GuestTestSupport::Start().Ticks(), "Hedgehog", "Lodge_1",
                                          c.mat > 0 ? std::vector<std::string>{"Berry", "Berry", "", ""}
                                                    : std::vector<std::string>{"", "", "", ""}};
        EXPECT_EQ(stored->GuestBuildingDataList, std::vector<AnimalGuestBuildingData>{mat});
        // The next start reads the records as they were first stored.
        StaticJsonPrefs::Configure(folder.Path(), SaveTestSupport::PASSWORD);
        StaticJsonPrefs::InitializeData();
    }
}

TEST_F(GuestCenterTest, AGuestTheListNoLongerHasNeverComes) {
    AnimalGuestBuildingData record{
        GuestTestSupport::Start().Ticks(), "Dragon", "Lodge_1", {"Berry", "", "", ""}};
    // Written to the store before Restart, so the manager loads a guest ID that guestList, holding
    // only the Hedgehog, cannot resolve.
    StaticJsonPrefs::SetString(AnimalGuestManager::GUEST_SAVE, AnimalGuestData{{record}}.ToJson());
    Restart();
    BuildingGuestCenter& lodge = Place("Lodge_1");
    EXPECT_EQ(lodge.CurrentGuest(), nullptr);
    EXPECT_FALSE(lodge.IsFollowingTick());
    EXPECT_EQ(lodge.ShownMatItems(), 1);
    lodge.OnPlayerClick();
    EXPECT_EQ(panelOpened, 1) << "the mat can be set out again";
}

TEST_F(GuestCenterTest, SettingOutAgainWhileTheGuestIsOnItsWayStartsItsDelayAnew) {
    BuildingGuestCenter& lodge = Place("Lodge_1");
    SetOut(lodge, {"Berry", "Berry", "", ""});
    At(50);
    // This call is made at second 50, so arrival moves from 60 to 50 + 60 = 110. Under the first
    // call the guest would already be there at 70.
    SetOut(lodge, {"Berry", "Berry", "Berry", ""});
    At(70);
    EXPECT_FALSE(lodge.IsGuestShown());
    At(110);
    EXPECT_TRUE(lodge.IsGuestShown());
}

TEST_F(GuestCenterTest, ALodgeOffTheMapStopsAndLeavesTheManager) {
    BuildingGuestCenter& lodge = Place("Lodge_1");
    SetOut(lodge, {"Berry", "Berry", "", ""});
    lodge.DeactiveSceneObject();
    EXPECT_FALSE(lodge.IsFollowingTick());
    EXPECT_TRUE(manager->Centers().empty());
    EXPECT_FALSE(lodge.IsGuestShown());
    EXPECT_EQ(lodge.ShownMatItems(), 0);
    // Its record stays with the manager (an upgrade brings the lodge back to it).
    EXPECT_EQ(manager->CurrentSaveData().GuestBuildingDataList.at(0).GuestID, "Hedgehog");
}
