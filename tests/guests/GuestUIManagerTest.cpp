/*
 * Runs the guest panel in a test scene by invoking its buttons' click events, and checks the mat,
 * the backpack and the static busy flag after each step. Open sends the same event a lodge would
 * and collects what a confirm hands back. The tests then cover setting items out, moving the
 * current place, taking items back and the reward view. Items leave the backpack when they are set
 * out, not at the confirm, so most checks look at both the mat and the held amounts.
 */
#include "guests/GuestUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuestTestSupport.h"
#include "core/ObjPoolingManager.h"
#include "core/SO_ID.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "guests/AnimalGuestBuildingData.h"
#include "guests/GuestItemChoiceObj.h"
#include "guests/GuestItemPlacementObj.h"
#include "guests/GuestPanelView.h"
#include "guests/GuestUIRewardObj.h"

using namespace Mirewick;

namespace {

class GuestPanelTest : public GuestTestSupport::GuestWorld {
protected:
    void SetUp() override {
        GuestWorld::SetUp();
        World::StaticPlayerBusyState::Initialize();
        // The pool is there before the panel, with the panel's templates and a parent for parked
        // objects.
        t.scene.CreateObject("Pool").AddComponent<ObjPoolingManager>(GuestPanelView::PoolTemplates(),
                                                                     &t.scene.CreateObject("Parked"));
        auto& canvas = t.scene.CreateObject("Canvas");
        canvas.AddComponent<Engine::UiWidget>(Engine::UiLayout::Stretch()).SetBlocksPointer(false);
        refs = GuestPanelView::Build(canvas, 4);
        // The sounds are filled in before refs is passed to the panel's constructor below.
        refs.sfxOnPlacingItemBoxClicked = &click;
        refs.sfxOnPlacingItem = &place;
        panel = &canvas.CreateChild("GuestUIManager").AddComponent<GuestUIManager>(refs);
        subs.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const SO_ID* s) { sounds.push_back(s->ID); }));
        t.Frame();  // the panel makes its places on its first frame
        Give("Berry", 2);
        Give("Bread", 3);
        Give("Honey", 1);
    }

    /// Opens the mat for `record`, keeping what a confirm hands over.
    void Open(AnimalGuestBuildingData* record) {
        // Each confirm adds one entry to confirmed, so an empty list afterwards means that the
        // panel was closed without one.
        StaticGuestUIManager::OnSetUpGuestPanelUI.Invoke(
            record, [this](const std::vector<std::string>& items) { confirmed.push_back(items); });
    }
    GuestItemChoiceObj* Choice(const std::string& id) {
        for (GuestItemChoiceObj* entry : panel->Choices()) {
            // An entry may have no item, so that is checked before its ID is read.
            if (entry->CurrentItemData() && entry->CurrentItemData()->Item_ID == id) {
                return entry;
            }
        }
        return nullptr;
    }
    void Tap(Engine::UiButton* button) { button->OnClick.Invoke(); }
    // The index must be below 4, and the places exist only after the first frame that SetUp runs.
    void TapSlot(int index) { Tap(panel->Slots()[index]->Object().GetComponent<Engine::UiButton>()); }
    // Needs an open chooser that lists the item, since the result of Choice is used without a null
    // check.
    void TapChoice(const std::string& id) { Tap(Choice(id)->Object().GetComponent<Engine::UiButton>()); }
    std::vector<std::string> Mat() const { return panel->GetAllPlaceItem(); }

    EngineTest::UiTestScene t;
    GuestUIManager::References refs;
    GuestUIManager* panel = nullptr;
    SO_ID click{"Click"}, place{"Place"};
    std::vector<std::string> sounds;
    std::vector<std::vector<std::string>> confirmed;
    // Declared last, so the subscriptions are destroyed before the lists their callbacks write to.
    std::vector<Engine::Subscription> subs;
};

}  // namespace

TEST_F(GuestPanelTest, AConfirmedMatHandsOverEveryPlaceAndAnEmptyOneStillAsks) {
    AnimalGuestBuildingData record{0, "", "Lodge_1", {}};
    Open(&record);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(World::StaticPlayerBusyState::isPanelActive);
    ASSERT_EQ(panel->Slots().size(), 4u);
    EXPECT_EQ(panel->Slots()[2]->Object().Name(), "GuestPlacementSlot_2");
    Tap(refs.btnConfirm);
    // The record came with no entries at all, yet the confirm hands over four, one for each place.
    EXPECT_EQ(confirmed, (std::vector<std::vector<std::string>>{{"", "", "", ""}}));
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(GuestPanelTest, ItemsLeaveTheBackpackWhenSetOutAndFillTheFirstEmptyPlace) {
    AnimalGuestBuildingData record{0, "", "Lodge_1", {"", "Honey", "", ""}};
    Open(&record);
    EXPECT_EQ(Mat(), (std::vector<std::string>{"", "Honey", "", ""})) << "the record's mat is shown";
    TapSlot(2);
    EXPECT_TRUE(panel->IsChooserOpen());
    // Fish exists in the item list but was not given, so it has no entry.
    EXPECT_EQ(panel->Choices().size(), 3u) << "Berry, Bread and Honey are held";
    EXPECT_EQ(Choice("Berry")->Object().Name(), "GuestChoiceSlot_Berry");
    TapChoice("Berry");
    TapChoice("Berry");
    // Place 2 was tapped, but the first Berry went to place 0, the first empty one. Honey holds
    // place 1, so the second Berry landed in place 2.
    EXPECT_EQ(Mat(), (std::vector<std::string>{"Berry", "Honey", "Berry", ""}));
    EXPECT_EQ(Held("Berry"), 0);
    // Held no more: the entry stays, shows 0 and does nothing.
    ASSERT_NE(Choice("Berry"), nullptr);
    EXPECT_EQ(Choice("Berry")->Object().FindChild("Amount")->GetComponent<Engine::UiText>()->Text(), "x0");
    TapChoice("Berry");
    EXPECT_EQ(Mat(), (std::vector<std::string>{"Berry", "Honey", "Berry", ""}));
    TapChoice("Bread");
    // A full mat: the item takes the current place; the one replaced is not given back.
    TapChoice("Bread");
    // The first Bread filled place 3 and made it the current one, so the second Bread replaced it
    // there. The mat reads the same as before; only the held amount shows the loss, 3 - 2 = 1.
    EXPECT_EQ(Mat(), (std::vector<std::string>{"Berry", "Honey", "Berry", "Bread"}));
    EXPECT_EQ(Held("Bread"), 1);
    EXPECT_EQ(Held("Berry"), 0);

    // Closing without confirming leaves the record; the items stay out of the backpack.
    Tap(refs.btnClose);
    EXPECT_TRUE(confirmed.empty());
    // The four items set out appear nowhere in the record, because the panel edits its own copy of
    // the mat until a confirm.
    EXPECT_EQ(record.PlacedItemList, (std::vector<std::string>{"", "Honey", "", ""}));
}

TEST_F(GuestPanelTest, TappingAPlaceWhileTheChooserIsOpenOnlyMovesTheCurrentPlace) {
    AnimalGuestBuildingData record{0, "", "Lodge_1", {}};
    Open(&record);
    TapSlot(0);
    ASSERT_TRUE(panel->IsChooserOpen());
    // Counted after the chooser is open, so a sound played by opening it does not matter.
    const std::size_t soundsBefore = sounds.size();
    GuestItemChoiceObj* firstEntry = panel->Choices().front();
    TapSlot(3);
    EXPECT_EQ(panel->CurrentItemPlacementIndex(), 3);
    EXPECT_TRUE(panel->Slots()[3]->IsHighlighted());
    EXPECT_FALSE(panel->Slots()[0]->IsHighlighted());
    EXPECT_EQ(sounds.size(), soundsBefore) << "no sound";
    // The same entry object at the front shows that the second tap did not fill the list again.
    EXPECT_EQ(panel->Choices().front(), firstEntry) << "no rebuilt list";
    Tap(refs.btnCancelPlaceItem);
    EXPECT_FALSE(panel->IsChooserOpen());
}

TEST_F(GuestPanelTest, TakingBackClosesTheGapAndFindsTheNearestItemBelow) {
    AnimalGuestBuildingData record{0, "", "Lodge_1", {}};
    Open(&record);
    TapSlot(0);
    TapChoice("Berry");  // A
    TapChoice("Bread");  // B
    TapChoice("Honey");  // C
    TapSlot(1);
    Tap(refs.btnRemovePlacedItem);
    // The mat was Berry, Bread, Honey and an empty place. Taking Bread from place 1 moves Honey
    // down into it, and place 1 stays the current one.
    EXPECT_EQ(Mat(), (std::vector<std::string>{"Berry", "Honey", "", ""}));
    EXPECT_EQ(panel->CurrentItemPlacementIndex(), 1);
    EXPECT_EQ(Held("Bread"), 3);
    // From an empty place the nearest filled one below is taken back.
    TapSlot(3);
    Tap(refs.btnRemovePlacedItem);
    // Place 3 is empty and so is place 2, so the search stops at Honey in place 1.
    EXPECT_EQ(Mat(), (std::vector<std::string>{"Berry", "", "", ""}));
    EXPECT_EQ(Held("Honey"), 1);
    Tap(refs.btnRemovePlacedItem);
    Tap(refs.btnRemovePlacedItem);  // nothing left: nothing happens
    EXPECT_EQ(Mat(), (std::vector<std::string>{"", "", "", ""}));
    // Both berries are back and no more: the press on an empty mat gave nothing extra.
    EXPECT_EQ(Held("Berry"), 2);
    EXPECT_EQ(panel->CurrentItemPlacementIndex(), 0);
}

TEST_F(GuestPanelTest, TheRewardViewShowsWhatWasPaid) {
    StaticGuestUIManager::OnSetUpGuestPanelUIWithReward.Invoke(
        nullptr,
        {{Engine::Sprite("ui/pebble.svg", {96, 96}), 150}, {Engine::Sprite("items/Honey.svg", {96, 96}), 2}});
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(refs.pnlGuestReward->IsActiveSelf());
    EXPECT_FALSE(refs.pnlPicnicMat->IsActiveSelf());
    ASSERT_EQ(panel->Rewards().size(), 2u);
    // Reward amounts are plain numbers, without the "x" that the chooser puts before its held
    // amounts.
    EXPECT_EQ(panel->Rewards()[0]->Object().FindChild("Amount")->GetComponent<Engine::UiText>()->Text(),
              "150");
    Tap(refs.btnClaimReward);
    EXPECT_FALSE(panel->IsOpen());
    // Claiming must also clear the busy flag, which opening the panel sets.
    EXPECT_FALSE(World::StaticPlayerBusyState::isPanelActive);
    // A later mat shows the mat again, not the rewards.
    AnimalGuestBuildingData record{0, "", "Lodge_1", {}};
    Open(&record);
    EXPECT_TRUE(refs.pnlPicnicMat->IsActiveSelf());
    EXPECT_FALSE(refs.pnlGuestReward->IsActiveSelf());
}
