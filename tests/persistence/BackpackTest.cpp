/*
 * Checks the player's backpack through the static StaticPlayerBackpack calls and the
 * BackpackManager panel, using a three-item list and fake list entries. A test first puts saved
 * amounts into StaticJsonPrefs, then calls Start() to build the backpack from them, then sends
 * requests and looks at the amounts, the logged errors and whether a save is pending. That order
 * matters, because the backpack is expected to hold what the store held when the first frame ran.
 * The backpack, the events and the store are static state, so the fixture prepares them before
 * each test and releases the backpack afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "persistence/BackpackManager.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticPlayerBackpack.h"

namespace Mirewick::World {
namespace {

using namespace SaveTestSupport;
using Engine::LogLevel;

/// A list entry that only remembers what the panel told it.
class FakeSlot : public IBackpackSlot {
public:
    void SetItemID(const std::string& value) override { itemID = value; }
    void SetIcon(const std::string& value) override { icon = value; }
    void SetTitle(const std::string& value) override { title = value; }
    void SetActive(bool state) override { active = state; }
    std::string itemID, icon, title;
    bool active = false;
};

/// The pool as the list widget keeps it: entries are made when none is free, never destroyed.
class FakeSlotList : public IBackpackSlotList {
public:
    // The entries are owned here, so a reference handed out earlier by GetFromPool() dangles after
    // this call.
    void InitializePool() override { slots.clear(); }
    // Only hides the entries. They stay in the list with their old texts, ready for GetFromPool()
    // to hand out again.
    void ClearElement() override {
        for (auto& slot : slots) {
            slot->active = false;
        }
    }
    // An entry counts as free while it is inactive, and it is returned still inactive. The caller
    // has to call SetActive(true) before asking for the next one, or it gets the same entry twice.
    IBackpackSlot& GetFromPool() override {
        for (auto& slot : slots) {
            if (!slot->active) {
                return *slot;
            }
        }
        // The vector holds pointers, so growing it does not move the entries and references
        // returned earlier stay valid.
        slots.push_back(std::make_unique<FakeSlot>());
        return *slots.back();
    }
    /// "item: icon title" of every shown entry.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        // Walks in pool order. After ClearElement() this is also the order in which entries were
        // taken, since GetFromPool() hands out the first free one.
        for (const auto& slot : slots) {
            if (slot->active) {
                shown.push_back(slot->itemID + ": " + slot->icon + " " + slot->title);
            }
        }
        return shown;
    }
    std::vector<std::unique_ptr<FakeSlot>> slots;
};

// The icon path follows from the ID, "Item_Tea" giving "icons/Item_Tea.png", so the panel test can
// spell out its expected texts.
SO_PlayerItemData Item(const std::string& id) {
    SO_PlayerItemData item;
    item.Item_ID = id;
    item.Item_Name = id;
    item.ItemIcon = "icons/" + id + ".png";
    return item;
}

// Fixture with a backpack of tea, bread and honey, all empty unless a test seeds the store. The
// manager is not created in SetUp(), so that a test can write saved amounts before calling Start()
// or leave the backpack out altogether.
class BackpackTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        StaticEventsManager::Initialize();
        // The storage holds pointers to the fixture's own items, and tests compare those
        // addresses. The order given here is the order expected of the backpack lines and the
        // panel.
        storage.AllPlayerItems = {&tea, &bread, &honey};
    }
    void TearDown() override {
        // The scene is still alive at this point, as fixture members are destroyed only after
        // TearDown(). Releasing here keeps a static backpack from reaching the next test.
        StaticPlayerBackpack::Release();
        StoreFixture::TearDown();
    }

    /// Adds the manager and runs its first frame, which builds the backpack.
    BackpackManager& Start() {
        BackpackManager::References refs;
        refs.ui = &panel;
        refs.animationPanel = [this] { ++animations; };
        refs.itemSlotPool = &slots;
        refs.itemDataStorage = &storage;
        refs.sfxOnOpenUI = &openSound;
        refs.sfxOnCloseUI = &closeSound;
        auto& manager = scene.CreateObject("backpack").AddComponent<BackpackManager>(refs);
        // Saved amounts must be in the store before this step, and StaticPlayerBackpack is usable
        // only after it.
        scene.Step(1.0f / 60.0f);
        return manager;
    }

    // The request keeps the address of the item, so the item has to outlive it. The fixture's
    // members do.
    PlayerItemTransmissionData Request(const SO_PlayerItemData& item, std::int32_t amount) {
        return {&item, amount};
    }
    // Works only between Start() and the manager's end, and only for a listed ID: the lookup gives
    // null for others and the result is dereferenced unchecked.
    std::int32_t Amount(const std::string& id) { return StaticPlayerBackpack::GetPlayerItemByID(id)->Amount; }

    SO_PlayerItemData tea = Item("Item_Tea"), bread = Item("Item_Bread"), honey = Item("Item_Honey");
    // Deliberately not in storage, so a request for it finds no backpack line.
    SO_PlayerItemData unknown = Item("Item_Unknown");
    SO_PlayerItemDataStorage storage;
    SO_ID openSound{"Sfx_Open"}, closeSound{"Sfx_Close"};
    Engine::Scene scene;
    // A reference into the scene, so scene has to be declared before it.
    Engine::SceneObject& panel = scene.CreateObject("panel");
    FakeSlotList slots;
    int animations = 0;
};

// Start() is not called here. Each of the two requests must log its own error, hence the count of
// 2.
TEST_F(BackpackTest, RequestsBeforeTheBackpackExistsAreRefused) {
    Engine::LogCapture log;
    EXPECT_FALSE(StaticPlayerBackpack::IsValidIncrease(Request(tea, 1)));
    EXPECT_FALSE(StaticPlayerBackpack::IsValidDecrease(Request(tea, 1)));
    EXPECT_EQ(log.Count(LogLevel::Error, "Initialize Order Issues"), 2);
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
}

// One refused request: adding picks increase or decrease, knownItem picks tea or the unlisted
// item, and message is the one error expected.
struct Refusal {
    const char* name;
    bool adding;
    bool knownItem;
    std::int32_t amount;
    const char* message;
};

[[maybe_unused]] void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class BackpackRefusal : public BackpackTest, public ::testing::WithParamInterface<Refusal> {};

// Tea holds 5 in every case, so even the negative requests would have something to change if they
// slipped through.
TEST_P(BackpackRefusal, ChangesNothingAndLogsWhy) {
    const Refusal& c = GetParam();
    // Seeding with SetInt does not by itself mark a save as pending. The IsProcessSaving() check
    // at the end relies on that.
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Tea", 5);
    Start();
    const auto request = Request(c.knownItem ? tea : unknown, c.amount);
    // Opened after Start(), so that start-up messages cannot disturb the exact count of one entry.
    Engine::LogCapture log;
    const bool accepted = c.adding ? StaticPlayerBackpack::IsValidIncrease(request)
                                   : StaticPlayerBackpack::IsValidDecrease(request);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(Amount("Item_Tea"), 5);
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
}

INSTANTIATE_TEST_SUITE_P(
    Backpack, BackpackRefusal,
    ::testing::Values(Refusal{"NegativeAdd", true, true, -3, "Increase Amount Less Then Zero : -3"},
                      Refusal{"NegativeTake", false, true, -1, "Increase Amount Less Then Zero : -1"},
                      Refusal{"UnknownAdd", true, false, 1, "Missing Backpack Item ID: Item_Unknown"},
                      Refusal{"UnknownTake", false, false, 1, "Missing Backpack Item ID: Item_Unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackpackTest, AmountsComeFromTheSaveByItemID) {
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Bread", 4);
    // A saved key with no item in the list must not produce a line, so the backpack still has
    // three.
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Retired", 9);
    Start();
    ASSERT_TRUE(StaticPlayerBackpack::isInitialize);
    const auto& lines = StaticPlayerBackpack::GetPlayerItemsInBackpack();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].ItemData, &tea) << "lines follow the item list";
    EXPECT_EQ(lines[1].Amount, 4);
    EXPECT_EQ(lines[2].Amount, 0) << "an item never saved starts empty";
}

TEST_F(BackpackTest, AddingAndTakingAreSavedUnderTheItemID) {
    Start();
    // 12 added and 5 taken leaves the 7 expected below. The default of -1 in that read would
    // expose a key that was never written.
    EXPECT_TRUE(StaticPlayerBackpack::IsValidIncrease(Request(honey, 12)));
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());
    EXPECT_TRUE(StaticPlayerBackpack::IsValidDecrease(Request(honey, 5)));
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Backpack_Item_ID_Data_Key_IDX:Item_Honey", -1), 7);
    EXPECT_FALSE(StaticJsonPrefs::HasKey("Backpack_Item_ID_Data_Key_IDX:Item_Tea"))
        << "only the changed line";
}

TEST_F(BackpackTest, AddingNothingSucceedsAndSaves) {
    Start();
    EXPECT_TRUE(StaticPlayerBackpack::IsValidIncrease(Request(tea, 0)));
    EXPECT_EQ(Amount("Item_Tea"), 0);
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());
    // The default of -1 tells a stored 0 from a missing key, which proves that the zero was really
    // written.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Backpack_Item_ID_Data_Key_IDX:Item_Tea", -1), 0);
}

// Asking for 3 with 2 held is an ordinary answer of no, so unlike a negative amount or an unknown
// item it must leave the log empty.
TEST_F(BackpackTest, TakingMoreThanHeldIsRefusedQuietly) {
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Tea", 2);
    Start();
    Engine::LogCapture log;
    EXPECT_FALSE(StaticPlayerBackpack::IsValidDecrease(Request(tea, 3)));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Amount("Item_Tea"), 2);
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
}

TEST_F(BackpackTest, AnAmountThatWouldOverflowIsRefused) {
    // With 2147483646 held, adding 2 would pass the largest 32-bit value and is refused, while
    // adding 1 lands exactly on 2147483647 and is accepted.
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Tea",
                            std::numeric_limits<std::int32_t>::max() - 1);
    Start();
    Engine::LogCapture log;
    EXPECT_FALSE(StaticPlayerBackpack::IsValidIncrease(Request(tea, 2)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Item_Tea"));
    EXPECT_EQ(Amount("Item_Tea"), std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_TRUE(StaticPlayerBackpack::IsValidIncrease(Request(tea, 1)));
}

// A list of lines is either applied whole or not at all. The bad line comes last in the mixed
// cases, so an implementation that applied lines as it went would already have changed the tea.
TEST_F(BackpackTest, SeveralLinesAreAddedAllOrNothing) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::vector<PlayerItemTransmissionData> lines;
        bool accepted;
    };
    // The two large tea lines are 1073741824 each. One fits on top of the 3 held by then, but
    // together they make 2147483648, one more than MAX, so the check has to add up lines for the
    // same item.
    const std::vector<Case> cases = {
        {"every line fits", {Request(tea, 2), Request(bread, 3), Request(tea, 1)}, true},
        {"the last line is an unknown item",
         {Request(tea, 2), Request(bread, 3), Request(unknown, 1)},
         false},
        {"the last line is negative", {Request(tea, 2), Request(bread, -3)}, false},
        {"the honey is full", {Request(tea, 2), Request(honey, 1)}, false},
        {"two tea lines fit alone, not together",
         {Request(tea, MAX / 2 + 1), Request(tea, MAX / 2 + 1)},
         false},
        {"nothing at all", {}, true},
    };
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Honey", MAX);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one backpack and accepted amounts stay in it, so the starting amounts
        // are read anew for each case.
        const std::int32_t tea0 = Amount("Item_Tea"), bread0 = Amount("Item_Bread");
        // Clears the pending save of an earlier accepted case, without which the "nothing was
        // saved" check would mean nothing.
        ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
        Engine::LogCapture log;
        EXPECT_EQ(StaticPlayerBackpack::CanIncrease(c.lines), c.accepted);
        EXPECT_EQ(Amount("Item_Tea"), tea0) << "asking changes nothing";
        EXPECT_EQ(StaticPlayerBackpack::IsValidIncrease(c.lines), c.accepted);
        if (c.accepted) {
            std::int32_t teaHeld = tea0, breadHeld = bread0;
            // Whatever is not tea is counted as bread, which holds because the accepted cases
            // contain only those two. An accepted case with honey would need its own total.
            for (const auto& line : c.lines) {
                (line.ItemData == &tea ? teaHeld : breadHeld) += line.Amount;
            }
            EXPECT_EQ(Amount("Item_Tea"), teaHeld);
            EXPECT_EQ(Amount("Item_Bread"), breadHeld);
        } else {
            EXPECT_EQ(Amount("Item_Tea"), tea0);
            EXPECT_EQ(Amount("Item_Bread"), bread0);
            EXPECT_EQ(Amount("Item_Honey"), MAX);
            EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving()) << "nothing was saved";
            EXPECT_FALSE(log.Entries().empty()) << "the refusal says why";
        }
    }
}

TEST_F(BackpackTest, LookupsFindLinesAndItemData) {
    Start();
    EXPECT_EQ(StaticPlayerBackpack::GetPlayerItemByID("Item_Bread")->ItemData, &bread);
    EXPECT_EQ(StaticPlayerBackpack::GetPlayerItemByID("Item_Unknown"), nullptr);
    EXPECT_EQ(StaticPlayerBackpack::GetSOPlayerItemData("Item_Honey"), &honey);
    // Opened after the null line lookup, so only the item data lookup is held to logging an error.
    Engine::LogCapture log;
    EXPECT_EQ(StaticPlayerBackpack::GetSOPlayerItemData("Item_Unknown"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Item Data With ID: Item_Unknown"), 1);
}

TEST_F(BackpackTest, ThePanelShowsHeldItemsInBackpackOrder) {
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Honey", 12);
    StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Item_Tea", 1);
    auto& manager = Start();
    std::vector<std::string> sounds;
    std::vector<bool> panelStates;
    // The lists are declared before s1 and s2 and so outlive them, which matters because the
    // handlers write into them by reference.
    auto s1 =
        StaticEventsManager::PlaySoundEffect.Subscribe([&](const SO_ID* id) { sounds.push_back(id->ID); });
    auto s2 =
        StaticEventsManager::OnPanelActiveStateChange.Subscribe([&](bool s) { panelStates.push_back(s); });

    manager.SetPanelState(true);
    // Bread holds 0 and is left out. The title is the amount alone, "x1" or "x12", and the order
    // is that of the item list, not of the SetInt calls.
    EXPECT_EQ(slots.Shown(), (std::vector<std::string>{"Item_Tea: icons/Item_Tea.png x1",
                                                       "Item_Honey: icons/Item_Honey.png x12"}));
    EXPECT_EQ(animations, 1);
    EXPECT_TRUE(panel.IsActiveSelf());

    // Taking exactly what is held leaves 0, and the item disappears from the panel.
    EXPECT_TRUE(StaticPlayerBackpack::IsValidDecrease(Request(tea, 1)));
    EXPECT_EQ(Amount("Item_Tea"), 0);
    manager.RefreshSlots();
    EXPECT_EQ(slots.Shown(), (std::vector<std::string>{"Item_Honey: icons/Item_Honey.png x12"}));
    // Opening made two entries, for tea and honey. The refresh needs only one, and the honey moves
    // into the first.
    EXPECT_EQ(slots.slots.size(), 2u) << "entries are reused, not made afresh";

    manager.SetPanelState(false);
    EXPECT_FALSE(panel.IsActiveSelf());
    EXPECT_EQ(animations, 1) << "no opening animation when hiding";
    EXPECT_EQ(sounds, (std::vector<std::string>{"Sfx_Open", "Sfx_Close"}));
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
}

TEST_F(BackpackTest, DestroyingTheManagerTakesTheBackpackAway) {
    auto& manager = Start();
    manager.Object().Destroy();
    // The checks come after a further frame, not straight after Destroy().
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(StaticPlayerBackpack::isInitialize);
    // The lookup is itself a callable held in a static, and it must be empty once the manager has
    // gone.
    EXPECT_FALSE(StaticPlayerBackpack::GetPlayerItemByID);
    Engine::LogCapture log;
    EXPECT_FALSE(StaticPlayerBackpack::IsValidIncrease(Request(tea, 1)));
    EXPECT_EQ(log.Count(LogLevel::Error, "Initialize Order Issues"), 1);
}

}  // namespace
}  // namespace Mirewick::World
