/*
 * Checks how guests are chosen for a lodge, paid and saved, by driving a real AnimalGuestManager
 * inside a scene. The fixture controls the guest list, the buildings in town, the clock and the
 * random draws. Tests that use Make add their guests first, since Make hands the list to the
 * manager, replaces its random source and fires the shared load event. They then call the manager
 * directly or through the static channels, and look at the record they passed in, the stored save
 * data, the backpack and the wallet.
 */
#include "guests/AnimalGuestManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GuestTestSupport.h"
#include "core/StaticAnimalGuestManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "guests/AnimalGuestData.h"
#include "persistence/StaticJsonPrefs.h"

using namespace Mirewick;
using Engine::LogLevel;

namespace {

class AnimalGuestManagerTest : public GuestTestSupport::GuestWorld {
protected:
    AnimalGuestManager& Make() {
        manager =
            &scene->CreateObject("AnimalGuestManager").AddComponent<AnimalGuestManager>(&centerID, guestList);
        // The source is given the total weight and answers with a point on it: a draw of 0.26 with
        // a total of 40 gives 10.4. With no draws left it answers 0, which lands on the first
        // candidate, so tests with a single guest need not set any.
        manager->SetRandom([this](float total) { return draws.empty() ? 0.0f : total * TakeDraw(); });
        StaticAnimalGuestManager::OnLoadData.Invoke();
        return *manager;
    }
    // Each draw is used once. The list must not be empty here, which the caller checks first.
    float TakeDraw() {
        const float d = draws.front();
        draws.erase(draws.begin());
        return d;
    }

    // Declared before the scene, so it is destroyed after the manager that was given its address.
    SO_BuildingID centerID{"GuestCenter", "Guest Lodge"};
    std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>();
    // Owned by the scene, so it must not be used once the scene is reset.
    AnimalGuestManager* manager = nullptr;
    /// Fractions of the total that the next draws land on.
    std::vector<float> draws;
};

}  // namespace

TEST_F(AnimalGuestManagerTest, OnlyGuestsAboveTheThresholdComeWeightedByHowFarAbove) {
    // A score has to be above 30, not equal to it. AtThirty stops exactly on the limit, while
    // ThirtyOne reaches 21 + 10 = 31 when a Berry is placed.
    AddGuest("AtThirty", {{"Cafe", 30}}, {});
    AddGuest("ThirtyOne", {{"Cafe", 21}}, {{"Berry", 10}});
    AddGuest("NoLikes", {}, {});
    Make();
    town = {{"Cafe", 1}};
    EXPECT_EQ(manager->Score(*guestList[0], {"Cafe"}, {}), 30.0f);
    EXPECT_EQ(manager->Score(*guestList[1], {"Cafe"}, {"Berry"}), 31.0f);
    EXPECT_EQ(manager->Score(*guestList[2], {"Cafe"}, {"Berry", "Berry"}), 0.0f);
    // The only candidate always comes, wherever the draw lands.
    for (float d : {0.0f, 0.5f, 0.999f}) {
        // The single candidate weighs 31 - 30 = 1, so even the draw of 0.999 stays below the
        // total.
        draws = {d};
        EXPECT_EQ(manager->ChooseGuest({"Cafe"}, {"Berry", "", "", ""}), guestList[1]);
    }
    // Without the Berry, ThirtyOne has only 21 points, so nobody is above the limit.
    EXPECT_EQ(manager->ChooseGuest({"Cafe"}, {}), nullptr);
}

TEST_F(AnimalGuestManagerTest, BuildingsCountOncePerKindAndItemsOncePerPlace) {
    AddGuest("Hedgehog", {{"Cafe", 15}}, {{"Berry", 10}});
    Make();
    // The cafe gives 15 and each of the two Berries 10, which makes 35. The empty place and the
    // Bread, which she has no liking for, add nothing.
    EXPECT_EQ(manager->Score(*guestList[0], {"Cafe"}, {"Berry", "Berry", "", "Bread"}), 35.0f);
    // The tally counts each building kind once, however many stand; kinds all gone count nothing.
    town = {{"Cafe", 3}, {"Library", 0}};
    AnimalGuestBuildingData record;
    record.BuildingID = "Lodge_1";
    draws = {0.0f};
    // Three cafes counted one by one would give 45 + 10 = 55 and bring her at once. Counted as one
    // kind, they leave her at 25.
    manager->FindGuest({"Berry", "", "", ""}, &record, nullptr);
    EXPECT_EQ(record.GuestID, "") << "15 + 10 is not enough";
    draws = {0.0f};
    // The second Berry lifts the sum to 15 + 10 + 10 = 35. The record then takes the guest, the
    // current time and the whole mat, empty places included.
    manager->FindGuest({"Berry", "Berry", "", ""}, &record, nullptr);
    EXPECT_EQ(record.GuestID, "Hedgehog");
    EXPECT_EQ(record.GuestLastCalling, GuestTestSupport::Start().Ticks());
    EXPECT_EQ(record.PlacedItemList, (std::vector<std::string>{"Berry", "Berry", "", ""}));
}

TEST_F(AnimalGuestManagerTest, TheDrawWalksTheCandidatesInListOrder) {
    AddGuest("A", {{"Cafe", 40}}, {});  // weight 10
    AddGuest("B", {{"Cafe", 60}}, {});  // weight 30
    Make();
    struct Case {
        float draw;
        const char* guest;
    };
    // The weights add up to 40 and A covers the first 10, so the border lies at a quarter. A draw
    // of 0.24 gives 9.6 and falls to A, while 0.26 gives 10.4 and falls to B.
    for (const Case& c : {Case{0.0f, "A"}, Case{0.24f, "A"}, Case{0.26f, "B"}, Case{0.99f, "B"}}) {
        draws = {c.draw};
        const SO_AnimalGuest* chosen = manager->ChooseGuest({"Cafe"}, {});
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->ID, c.guest) << c.draw;
    }
    // A draw past every weight (a broken random source) chooses nobody, loudly.
    Engine::LogCapture log;
    // This gives 60 on a total of 40, so the walk runs out of candidates.
    draws = {1.5f};
    EXPECT_EQ(manager->ChooseGuest({"Cafe"}, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FAILED RANDOM NUMBER"));
}

TEST_F(AnimalGuestManagerTest, AConfirmedMatAlwaysRestartsTheClockAndReplacesTheGuest) {
    AddGuest("Hedgehog", {{"Cafe", 40}}, {});
    Make();
    town = {{"Cafe", 1}};
    AnimalGuestBuildingData record;
    record.BuildingID = "Lodge_1";
    manager->FindGuest({"", "", "", ""}, &record, nullptr);
    EXPECT_EQ(record.GuestID, "Hedgehog") << "the buildings alone bring her";
    // The clock moves on and the town is emptied, so the second call scores 0. It must still stamp
    // the new time, drop the earlier guest and call back exactly once.
    clock.Set(GuestTestSupport::Start().AddSeconds(30.0));
    town.clear();
    int called = 0;
    manager->FindGuest({"", "", "", ""}, &record, [&](AnimalGuestBuildingData* r) {
        ++called;
        EXPECT_EQ(r, &record);
    });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(record.GuestID, "");
    EXPECT_EQ(record.GuestLastCalling, (GuestTestSupport::Start().AddSeconds(30.0)).Ticks());
}

TEST_F(AnimalGuestManagerTest, ClaimsPayTheStayOrLeaveListAndClearTheGuest) {
    AddGuest("Hedgehog", {{"Cafe", 40}}, {});
    Make();
    AnimalGuestBuildingData record{GuestTestSupport::Start().Ticks(), "Hedgehog", "Lodge_1", {"", "Berry"}};
    std::vector<AnimalRewardTransferData> paid;
    auto keep = [&](AnimalGuestBuildingData*, const std::vector<AnimalRewardTransferData>& r) { paid = r; };
    // The flag picks the reward list: true pays the two Honey here, false the 50 pebbles below.
    manager->ClaimReward(true, &record, keep);
    EXPECT_EQ(Held("Honey"), 2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Amount, 2);
    EXPECT_EQ(paid[0].SpriteData.path, "items/Honey.svg");
    EXPECT_EQ(record.GuestID, "");
    EXPECT_EQ(record.GuestLastCalling, 0);
    EXPECT_EQ(record.PlacedItemList, (std::vector<std::string>{"", "Berry"})) << "the mat is left as it was";

    // The first claim cleared the guest, so she is put back before the second one.
    record.GuestID = "Hedgehog";
    manager->ClaimReward(false, &record, keep);
    // The wallet starts at 1000 in this fixture, and the reward adds 50.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1050);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Amount, 50);
    EXPECT_EQ(paid[0].SpriteData.path, "ui/pebble.svg");
}

TEST_F(AnimalGuestManagerTest, AnItemRewardThatDoesNotFitWaitsWithItsGuest) {
    AddGuest("Hedgehog", {{"Cafe", 40}}, {});
    Make();
    // Leaves room for one more Honey, while the reward is two.
    Give("Honey", std::numeric_limits<std::int32_t>::max() - 1);
    AnimalGuestBuildingData record{GuestTestSupport::Start().Ticks(), "Hedgehog", "Lodge_1", {}};
    std::vector<std::string> texts;
    auto sub = StaticEventsManager::ShowingFloatingText.Subscribe(
        [&](const std::string& text, Engine::Vec2, FloatingTextObj::Position_State,
            FloatingTextObj::Text_State) { texts.push_back(text); });
    bool called = false;
    Engine::LogCapture log;
    manager->ClaimReward(true, &record, [&](auto*, const auto&) { called = true; });
    // The callback stays silent on a refused claim, so its caller cannot mistake it for a payment.
    EXPECT_FALSE(called);
    EXPECT_EQ(record.GuestID, "Hedgehog") << "the guest and her reward wait";
    EXPECT_EQ(texts, std::vector<std::string>{"Backpack Full"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be paid"));
}

TEST_F(AnimalGuestManagerTest, PebbleRewardsDrawTheirAmountFromTheirRange) {
    SO_AnimalGuestRewardPebble fixed;
    fixed.Type = &pebbles;
    fixed.MinAmount = fixed.MaxAmount = 5;
    SO_AnimalGuestRewardPebble range;
    range.Type = &pebbles;
    range.MinAmount = 1;
    range.MaxAmount = 3;
    std::set<int> seen;
    // If the three amounts are equally likely, the chance of missing one in 300 draws is about 3 ×
    // (2/3)^300, far too small to fail the test by accident. Both ends of the range have to turn
    // up.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(fixed.GetRewardAmount(), 5);
        seen.insert(range.GetRewardAmount());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // The claim pays the amount it is given and does not draw again, so the wallet goes from 1000
    // to 1002.
    EXPECT_TRUE(range.ClaimReward(2));
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1002);
}

TEST_F(AnimalGuestManagerTest, RecordsAreSavedAsJsonAndReadBackAtTheNextStart) {
    AddGuest("Hedgehog", {{"Cafe", 40}}, {});
    Make();
    town = {{"Cafe", 1}};
    AnimalGuestBuildingData record;
    record.BuildingID = "Lodge_1";
    manager->FindGuest({"Berry", "", "", ""}, &record, nullptr);
    // FindGuest has already stored the record by itself. Comparing the exact text pins the key
    // names, their order and the empty places, so a change to the saved form shows up here.
    EXPECT_EQ(StaticJsonPrefs::GetString(AnimalGuestManager::GUEST_SAVE),
              "{\"GuestBuildingDataList\":[{\"BuildingID\":\"Lodge_1\",\"GuestID\":\"Hedgehog\","
              "\"GuestLastCalling\":" +
                  std::to_string(GuestTestSupport::Start().Ticks()) +
                  ",\"PlacedItemList\":[\"Berry\",\"\",\"\",\"\"]}]}");
    manager->OnGuestCome(&record, nullptr);
    EXPECT_EQ(record.PlacedItemList, (std::vector<std::string>{"", "", "", ""})) << "eaten; the places stay";

    // The cached values have to be flushed before the restart, or the next start would not find
    // them.
    StaticJsonPrefs::FlushCachedData();
    Restart();
    Engine::Scene again;
    auto& reloaded = again.CreateObject("M").AddComponent<AnimalGuestManager>(&centerID, guestList);
    // Called directly, because the shared load event would also reach the fixture's first manager,
    // which is still alive.
    reloaded.OnLoadData();
    ASSERT_EQ(reloaded.CurrentSaveData().GuestBuildingDataList.size(), 1u);
    // The record was changed by OnGuestCome after the first save, so this match also proves that
    // the emptied mat was stored.
    EXPECT_EQ(reloaded.CurrentSaveData().GuestBuildingDataList[0], record);
}

TEST_F(AnimalGuestManagerTest, DamagedRecordsAreKeptAsideAndTheCentresStartEmpty) {
    AddGuest("Hedgehog", {{"Cafe", 40}}, {});
    // In turn: a list of the wrong type, a top level that is not an object, text that is not JSON,
    // and a record that lacks most of its keys.
    for (const char* damaged : {"{\"GuestBuildingDataList\": 5}", "[]", "not json",
                                "{\"GuestBuildingDataList\":[{\"GuestID\":\"x\"}]}"}) {
        SCOPED_TRACE(damaged);
        StaticJsonPrefs::SetString(AnimalGuestManager::GUEST_SAVE, damaged);
        Engine::LogCapture log;
        Engine::Scene again;
        auto& loaded = again.CreateObject("M").AddComponent<AnimalGuestManager>(&centerID, guestList);
        loaded.OnLoadData();
        EXPECT_TRUE(loaded.CurrentSaveData().GuestBuildingDataList.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "guest records are damaged"));
        // The aside copy holds this round's text each time, so a newer damaged save replaces the
        // one kept before it.
        EXPECT_EQ(StaticJsonPrefs::GetString("Guest_Save_ID_00_Damaged"), damaged);
        EXPECT_FALSE(StaticJsonPrefs::HasKey(AnimalGuestManager::GUEST_SAVE));
    }
}

TEST_F(AnimalGuestManagerTest, ARemovedCentreGivesItsMatBackAndLosesItsGuest) {
    AddGuest("Hedgehog", {{"Cafe", 40}}, {});
    Make();
    town = {{"Cafe", 1}};
    AnimalGuestBuildingData record;
    record.BuildingID = "Lodge_1";
    manager->FindGuest({"Berry", "Bread", "", "Berry"}, &record, nullptr);  // taken from the backpack before
    // The third argument says that the building was removed. Only its ID is passed, so the manager
    // has to find the record itself.
    StaticEventsManager::OnBuildingEdited.Invoke("Lodge_1", {0, 0}, true,
                                                 World::IMapObject::MapObjectId::Building);
    EXPECT_EQ(Held("Berry"), 2);
    EXPECT_EQ(Held("Bread"), 1);
    // Looks at the manager's stored entry, because the event never receives the caller's own
    // record.
    const AnimalGuestBuildingData& stored = manager->CurrentSaveData().GuestBuildingDataList.at(0);
    EXPECT_EQ(stored.GuestID, "");
    EXPECT_EQ(stored.PlacedItemList, (std::vector<std::string>{"", "", "", ""}));
    // A move, or another building removed, changes nothing.
    manager->FindGuest({"Berry", "", "", ""}, &record, nullptr);
    // The flag is false here, as for a move, so the guest has to stay. The next event is a
    // removal, but of another building's ID.
    StaticEventsManager::OnBuildingEdited.Invoke("Lodge_1", {4, 4}, false,
                                                 World::IMapObject::MapObjectId::Building);
    StaticEventsManager::OnBuildingEdited.Invoke("Cafe_1", {0, 0}, true,
                                                 World::IMapObject::MapObjectId::Building);
    EXPECT_EQ(manager->CurrentSaveData().GuestBuildingDataList.at(0).GuestID, "Hedgehog");
}

TEST_F(AnimalGuestManagerTest, GuestsAreLookedUpByTheirIDAndTheChannelsLeftWhenTheManagerGoes) {
    AddGuest("Hedgehog", {}, {{"Berry", 40}});
    Make();
    EXPECT_EQ(StaticAnimalGuestManager::GetGuestFromID("Hedgehog"), guestList[0]);
    // An empty ID and one that differs only in case both find nobody.
    EXPECT_EQ(StaticAnimalGuestManager::GetGuestFromID(""), nullptr);
    EXPECT_EQ(StaticAnimalGuestManager::GetGuestFromID("hedgehog"), nullptr);
    EXPECT_EQ(StaticAnimalGuestManager::GetAllGuestData().size(), 1u);
    // No lodge has a record yet, since FindGuest has not been called in this test.
    EXPECT_EQ(StaticAnimalGuestManager::GetFirstGuestBuilding(), nullptr);
    // Destroying the scene destroys the manager. The static channels outlive it, so a listener
    // left in them would call into a dead object.
    scene.reset();
    EXPECT_FALSE(StaticAnimalGuestManager::FindGuest.HasListeners());
    EXPECT_FALSE(StaticAnimalGuestManager::GetGuestFromID);
}
