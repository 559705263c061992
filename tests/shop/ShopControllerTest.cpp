/*
 * Drives ShopController through its calls and buttons over a small town, with fakes in place of
 * the drag panel and the map builder. Picking something to place makes the shop hand the panel its
 * adding, apply, cancel and close actions; the tests move a ghost, press those actions as a player
 * would, and then read the wallet, the fired events and what the fakes recorded. Placing a copy
 * costs nothing yet: the batch is paid as a whole when apply is pressed. The panel hooks and
 * events are static, so the fixture installs what it needs for a test and takes it away
 * afterwards. The shop itself is built by the first call of Shop(), which leaves a test room to
 * change limits and balances before that.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "core/DragGridObjectEvents.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticPlayerBackpack.h"
#include "shop/IPurchaseBatchBuilder.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/SO_PurchasingBackpackItemsAction.h"
#include "shop/SO_PurchasingPebblesAction.h"
#include "shop/SO_ShopData.h"
#include "shop/SO_ShopItem.h"
#include "shop/SO_ShopMilestoneData.h"
#include "shop/ShopController.h"
#include "world/GridObject.h"
#include "world/GridTestSupport.h"

using namespace ShopTest;
using namespace Mirewick;
using Engine::Vec2;
using Engine::Vec2Int;
using World::DragGridObjectEvents;
using World::GridObject;
using Prices = std::vector<PaymentCurrency>;
using Position = FloatingTextObj::Position_State;

namespace {

const Engine::Sprite MARKER("markers/footprint_neutral.svg");
// The fixture puts the mouse here, so that a ghost opening under the pointer and a message shown
// at it have a known position.
const Vec2 POINTER{320.0f, 900.0f};

/// The map object builder as the shop sees it: copies counted, undone and committed.
struct FakeBuilder : World::IPurchaseBatchBuilder {
    void InstantiateByPurchasedItem(const SO_GridShopItem& item, Vec2Int pos) override {
        placed.push_back(pos);
        // Keeps the address alone; the tests compare it with the address of the fixture's own
        // items.
        lastItem = &item;
    }
    int GetPurchaseAmount() override { return int(placed.size()); }
    // Takes back the newest copy and returns its cell as x and y, so undoing a copy on {5, 6}
    // gives (5, 6, 0). NULL_POSITION stands for an empty batch, on which the shop must move
    // nothing and reprice nothing.
    Engine::Vec3 UndoPlacement() override {
        if (placed.empty()) {
            return NULL_POSITION;
        }
        Vec2Int last = placed.back();
        placed.pop_back();
        return {float(last.x), float(last.y), 0.0f};
    }
    void ResetBuilder() override {
        placed.clear();
        ++resets;
    }
    // Notes the size of the batch before clearing it. After a purchase the placed list is empty,
    // just as after a reset, so the two are told apart by this list and the reset count.
    void PurchasingData() override {
        committed.push_back(int(placed.size()));
        placed.clear();
    }
    // Gives the same ghost for any decoration; a test sets it to null to play a pool with nothing
    // left to lend.
    GridObject* GetDecorationGridObject(const SO_DecorationID&) override { return decorationGhost; }

    std::vector<Vec2Int> placed;
    std::vector<int> committed;
    int resets = 0;
    const SO_GridShopItem* lastItem = nullptr;
    GridObject* decorationGhost = nullptr;
};

/// The drag panel's hooks, recording what the shop asks of them.
struct FakeDragPanel {
    // The hooks are static and their lambdas hold this object's address, so the fake has to stay
    // where it was built until its destructor clears them.
    FakeDragPanel() {
        // Closing the panel is what ends edit mode here: it fires the event that the shop's
        // opening of edit mode began with true. A test that expects true and then false is
        // counting on this line.
        DragGridObjectEvents::ClosePanel = [this] {
            ++closed;
            StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
        };
        DragGridObjectEvents::SetStringPrice = [this](const Prices& p) { prices.push_back(p); };
        DragGridObjectEvents::SetEditingBuilding = [this](Vec2 pos, const SO_BuildingGeneralData* data,
                                                          int level) {
            editingAt = pos;
            editingBuilding = data;
            editingLevel = level;
        };
        // Called with an object for a decoration, while a building comes through
        // SetEditingBuilding as data and level. The object is not cleared later, so once a test
        // has picked a decoration this ghost stays the edited one.
        DragGridObjectEvents::SetGridObject = [this](Vec2 pos, GridObject* obj) {
            editingAt = pos;
            editingObject = obj;
        };
        DragGridObjectEvents::SetPosition = [this](Vec2 pos, bool camera) { moves.push_back({pos, camera}); };
        DragGridObjectEvents::SetAddingObjectAction = [this](std::function<void(GridObject*)> a) {
            adding = a;
        };
        DragGridObjectEvents::SetApplyButtonAction = [this](Callback a) { apply = a; };
        DragGridObjectEvents::SetCancelButtonAction = [this](Callback a) { cancel = a; };
        DragGridObjectEvents::SetCloseButtonAction = [this](Callback a) { close = a; };
        DragGridObjectEvents::HideCloseButton = [this] { closeHidden = true; };
        DragGridObjectEvents::SetApplyButtonCondition = [this](std::function<bool(GridObject*)> c) {
            canApply = c;
        };
        DragGridObjectEvents::SetEditedObjectShown = [this](bool shown) { shownStates.push_back(shown); };
        // Prefers the decoration's ghost if one was handed over and otherwise falls back to the
        // panel's building ghost.
        DragGridObjectEvents::GetEditedObject = [this] {
            return editingObject ? editingObject : buildingGhost;
        };
        // Counts the request and returns the prepared answer without moving the ghost. Its
        // position therefore stays predictable, and a test sets the next cell itself.
        DragGridObjectEvents::MoveToFreeCells = [this] {
            ++freeCellMoves;
            return freeCellsFound;
        };
    }
    // Clears each hook set in the constructor. One left behind would call into a destroyed fake
    // when a later test used it, so a hook added above needs its line here too.
    ~FakeDragPanel() {
        DragGridObjectEvents::ClosePanel = nullptr;
        DragGridObjectEvents::SetStringPrice = nullptr;
        DragGridObjectEvents::SetEditingBuilding = nullptr;
        DragGridObjectEvents::SetGridObject = nullptr;
        DragGridObjectEvents::SetPosition = nullptr;
        DragGridObjectEvents::SetAddingObjectAction = nullptr;
        DragGridObjectEvents::SetApplyButtonAction = nullptr;
        DragGridObjectEvents::SetCancelButtonAction = nullptr;
        DragGridObjectEvents::SetCloseButtonAction = nullptr;
        DragGridObjectEvents::HideCloseButton = nullptr;
        DragGridObjectEvents::SetApplyButtonCondition = nullptr;
        DragGridObjectEvents::SetEditedObjectShown = nullptr;
        DragGridObjectEvents::GetEditedObject = nullptr;
        DragGridObjectEvents::MoveToFreeCells = nullptr;
    }

    /// Whether the apply button would be enabled now (always, without a condition).
    bool ApplyEnabled() {
        // Asks for the edited object at the time of the call, so the answer follows the ghost's
        // present position rather than the one it opened at.
        GridObject* edited = DragGridObjectEvents::GetEditedObject();
        return !canApply || canApply(edited);
    }

    struct Move {
        Vec2 pos;
        bool camera;
    };
    int closed = 0;
    std::vector<Prices> prices;
    // Empty until the shop opens something for editing, which tells a refusal from a ghost opened
    // at the origin.
    std::optional<Vec2> editingAt;
    const SO_BuildingGeneralData* editingBuilding = nullptr;
    int editingLevel = 0;
    GridObject* editingObject = nullptr;
    std::vector<Move> moves;
    std::function<void(GridObject*)> adding;
    Callback apply, cancel, close;
    std::function<bool(GridObject*)> canApply;
    std::vector<bool> shownStates;
    int freeCellMoves = 0;
    bool freeCellsFound = true;
    bool closeHidden = false;
    /// The panel's own building ghost, edited whenever a building is.
    GridObject* buildingGhost = nullptr;
};

struct FloatingText {
    std::string text;
    Vec2 pos;
    Position where;
    // Lets a whole list of messages be compared in one check, with its order, text, position and
    // space.
    bool operator==(const FloatingText&) const = default;
};

void PrintTo(const FloatingText& t, std::ostream* os) {
    *os << '"' << t.text << "\" at (" << t.pos.x << ", " << t.pos.y << ") "
        << (t.where == Position::Screen ? "screen" : "world");
}

/// A shop over an 8 × 8 town: a cheap Cafe, a locked Bank, a Bench, a Pebble pack and a Tea
/// bundle; the wallet, backpack, owned counts, drag panel and builder are all the test's.
struct ShopFixture : ::testing::Test, GridTest::GridScene {
    ShopFixture() {
        Load({GridTest::Region({0, 0}, {8, 8})});
        scene.SetService<Engine::Input>(&input);
        input.MouseMove(POINTER);

        wallet.PlayerPebbles = 5000;
        wallet.PlayerShinyPebbles = 50;
        PlayerWallet::Initialize(wallet);
        tea.Item_ID = "Tea";
        // Tea is the one kind of item this backpack is built for. An item outside the list, such
        // as the honey of a later test, has no place in it.
        World::StaticPlayerBackpack::InitializeData(
            std::make_shared<World::PlayerBackpackData>(std::vector<const SO_PlayerItemData*>{&tea}));
        // Reads the list when it is called, so a test sets the owned counts after this hook is
        // installed and before the shop asks.
        World::PlayerDataEvents::GetDataPlayerBuildingInData = [this] { return owned; };

        // The pouch trades 10 Shiny Pebbles for 1,000 Pebbles and the crate 300 Pebbles for five
        // tea. From the opening balances of 5,000 and 50, the pouch leaves 6,000 and 40, and the
        // crate leaves 4,700 Pebbles.
        pouchPrice.Prices = {S(10)};
        pouchAction.ItemsPurchased = {P(1000)};
        crateAction.ItemsPurchased = {{&tea, 5}};
        cratePrice.Prices = {P(300)};
        pouch.ItemName = "Pebble Pouch";
        pouch.ItemDescription = "1,000 Pebbles";
        crate.ItemName = "Tea Crate";
        crate.ItemDescription = "Five tins of tea";

        buildingItems = {&cafeItem, &bankItem};
        decorationItems = {&benchItem};
        shopItems = {&pouch, &crate};
        buildingsData.GridShopItems = {&cafeItem, &bankItem};
        decorationsData.GridShopItems = {&benchItem};
        itemsData.ShopItems = {&pouch, &crate};
        // The Cafe starts unlocked with a limit of two, the Bank locked with none. Tests reach the
        // Cafe's limit by index 0, so the order has to stay.
        limits.MilestoneDatas = {{&cafe.id, 2, true}, {&bank.id, 0, false}};

        // Buildings and decorations get separate ghosts, so a test can tell which of the two the
        // shop worked with.
        ghost = MakeGhost("BuildingGhost");
        drag.buildingGhost = ghost;
        builder.decorationGhost = MakeGhost("DecorationGhost");

        soundSub = StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const SO_ID* s) { sounds.push_back(s->ID); });
        textSub = StaticEventsManager::ShowingFloatingText.Subscribe(
            [this](const std::string& text, Vec2 pos, Position where, FloatingTextObj::Text_State state) {
                // Checked here instead of being recorded, so any message shown during a test of
                // this fixture is held to this state.
                EXPECT_EQ(state, FloatingTextObj::Text_State::Invalid);
                texts.push_back({text, pos, where});
            });
        panelSub = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool s) { panelStates.push_back(s); });
        editSub = StaticEventsManager::OnEditingModeStateChanged.Subscribe(
            [this](bool s) { editStates.push_back(s); });
    }
    // This body runs before the members are destroyed, so the static hook, the backpack and the
    // wallet are let go while the data they were given still exists.
    ~ShopFixture() override {
        World::PlayerDataEvents::GetDataPlayerBuildingInData = nullptr;
        World::StaticPlayerBackpack::Release();
        PlayerWallet::Release(wallet);
    }

    GridObject* MakeGhost(const std::string& name) {
        auto& object = scene.CreateObject(name);
        auto& grid = object.AddComponent<GridObject>(nullptr);
        // A footprint of one cell lets tests put copies side by side, such as on {0, 0}, {1, 0}
        // and {2, 0}.
        grid.CreateFootprint({1, 1}, MARKER);
        return &grid;
    }

    /// Makes the shop and runs its start-up initialisation.
    ShopController& Shop() {
        // Later calls return the same shop, so any number of Shop() calls in a test act on one
        // controller. Limits and owned counts meant for its start-up have to be set before the
        // first call.
        if (shop) {
            return *shop;
        }
        ShopController::Authored a;
        a.ui = &scene.CreateObject("Shop");
        a.redDotIndicator = &scene.CreateObject("RedDot");
        // Switched off before the shop exists, so a dot found on later was lit by the shop.
        a.redDotIndicator->SetActive(false);
        a.openShopButton = &scene.CreateObject("OpenShop").AddComponent<Engine::UiButton>();
        a.closeShopButton = &a.ui->CreateChild("CloseShop").AddComponent<Engine::UiButton>();
        a.shopInfoPanelGO = &a.ui->CreateChild("InfoPanel");
        a.shopInfoPanelTitleText = &a.shopInfoPanelGO->CreateChild("Title").AddComponent<Engine::UiText>();
        a.shopInfoPanelDescriptionText =
            &a.shopInfoPanelGO->CreateChild("Description").AddComponent<Engine::UiText>();
        a.shopInfoPanelIconImage = &a.shopInfoPanelGO->CreateChild("Icon").AddComponent<Engine::UiImage>();
        a.shopInfoPanelPurchaseButton =
            &a.shopInfoPanelGO->CreateChild("Buy").AddComponent<Engine::UiButton>();
        a.shopInfoPanelCloseButton =
            &a.shopInfoPanelGO->CreateChild("Close").AddComponent<Engine::UiButton>();
        a.shopInfoPanelPebblesPriceTag = &Tag(*a.shopInfoPanelGO, "Pebbles");
        a.shopInfoPanelShinyPebblesPriceTag = &Tag(*a.shopInfoPanelGO, "Shiny");
        // The names of the objects are derived from the tab's name, and the list object is also
        // the parent of its slots. Showing or hiding a tab's list thus shows or hides its slots.
        auto tab = [&](const std::string& name, const SO_ShopData* data) {
            ShopController::ShopTab t;
            t.TabButton = &a.ui->CreateChild(name + "Button").AddComponent<Engine::UiButton>();
            t.TabListGO = &a.ui->CreateChild(name + "List");
            t.ListParent = t.TabListGO;
            t.ShopData = data;
            return t;
        };
        a.buildingTab = tab("Buildings", &buildingsData);
        a.decorationTab = tab("Decorations", &decorationsData);
        a.itemTab = tab("Items", &itemsData);
        a.pebblesListTransform = a.itemTab.ListParent;
        a.objectBuilder = &builder;
        a.gridSlotTemplate = GridSlotTemplate();
        a.itemSlotTemplate = ItemSlotTemplate();
        a.milestoneShopDefaultData = &limits;
        a.sfxOnGridItemSelectedFromShop = &sfxSelect;
        a.sfxOnItemPurchase = &sfxBuy;
        a.sfxOnOpenUI = &sfxOpen;
        a.sfxOnCloseUI = &sfxClose;
        a.onBuildBuildingTutorialFinished = [this] { ++tutorialFinished; };
        // The shop and its info panel begin hidden, so a test that finds one of them visible knows
        // that a call under test opened it.
        a.ui->SetActive(false);
        a.shopInfoPanelGO->SetActive(false);
        shop = &scene.CreateObject("ShopController").AddComponent<ShopController>(std::move(a));
        driver.Advance(1);
        shop->Initialize();
        return *shop;
    }

    // Searches by item ID, so that tests do not rest on the order of the slots. An unknown ID
    // throws, which fails the test with the name in the message instead of handing out a bad
    // reference.
    GridShopSlot& Slot(const std::vector<GridShopSlot*>& slots, const std::string& id) {
        for (GridShopSlot* slot : slots) {
            if (slot->GridItem()->GetItemID() == id) {
                return *slot;
            }
        }
        throw std::runtime_error("no slot " + id);
    }
    // Makes a new view of the card at each call, after building the shop if need be, so it is to
    // be called again after an action that changes the card.
    SlotView CafeSlot() { return SlotView(Slot(Shop().BuildingSlots(), "Cafe")); }
    SlotView BankSlot() { return SlotView(Slot(Shop().BuildingSlots(), "Bank")); }

    void OwnCafes(int count) { owned = {{"Cafe", count}}; }
    /// The player drags the ghost onto a cell and presses the adding button.
    void AddAt(Vec2Int cell) {
        // Works on the decoration's ghost when one was picked, otherwise on the building's, in the
        // same order of preference as the panel's own hook.
        GridObject* current = drag.editingObject ? drag.editingObject : ghost;
        current->SetGridPosition(Cell(cell));
        // A failed ASSERT leaves this helper and not the test that called it: the failure is
        // recorded and the test goes on.
        ASSERT_TRUE(drag.adding);
        auto press = drag.adding;  // the action may replace itself
        press(current);
    }
    void SetPebbles(std::int32_t pebbles) {
        wallet.PlayerPebbles = pebbles;
        PlayerWallet::Initialize(wallet);
    }
    // Neither the object nor its text component is checked, so the name must belong to a text that
    // exists in the scene.
    std::string Text(const std::string& name) {
        return scene.Find(name)->GetComponent<Engine::UiText>()->Text();
    }

    /// The backpack saves every change: a store in a folder of the test's own.
    struct Store {
        // The path is configured before the data is initialised, because initialising works on the
        // store that was configured last.
        explicit Store(const std::string& path) {
            StaticJsonPrefs::Configure(path, SaveTestSupport::PASSWORD);
            StaticJsonPrefs::InitializeData();
        }
        ~Store() { StaticJsonPrefs::Configure("", SaveTestSupport::PASSWORD); }
    };
    // Members are built from top to bottom and destroyed in reverse: the folder exists before the
    // store opens in it and outlasts the store. Both are ready before the constructor's body sets
    // up the backpack, which saves to them.
    SaveTestSupport::TempFolder folder;
    Store store{folder.Path()};

    Engine::Input input;
    Engine::FixedStepDriver driver{scene};
    PlayerCurrencyData wallet;
    SO_PlayerItemData tea;
    std::vector<DataPlayerBuildingRuntimeData> owned;

    Building cafe{"Cafe", "Lily Cafe", {P(500)}};
    Building bank{"Bank", "Pebble Bank", {P(5000)}};
    Decoration bench{"Bench", "Park Bench", {P(100)}};
    // These are made by calling members declared just above, so the buildings and the decoration
    // have to stay ahead of their items.
    SO_GridShopItem cafeItem = cafe.Item();
    SO_GridShopItem bankItem = bank.Item();
    SO_GridShopItem benchItem = bench.Item();
    SO_PurchaseItemData pouchPrice, cratePrice;
    SO_PurchasingPebblesAction pouchAction;
    SO_PurchasingBackpackItemsAction crateAction;
    SO_ShopItem pouch{&pouchPrice, &pouchAction};
    SO_ShopItem crate{&cratePrice, &crateAction};
    std::vector<const SO_GridShopItem*> buildingItems, decorationItems;
    std::vector<const SO_ShopItem*> shopItems;
    SO_ShopData buildingsData, decorationsData, itemsData;
    SO_ShopMilestoneData limits;
    SO_ID sfxSelect{"Select"}, sfxBuy{"Buy"}, sfxOpen{"Open"}, sfxClose{"Close"};

    FakeBuilder builder;
    FakeDragPanel drag;
    GridObject* ghost = nullptr;
    ShopController* shop = nullptr;

    std::vector<std::string> sounds;
    std::vector<FloatingText> texts;
    std::vector<bool> panelStates, editStates;
    int tutorialFinished = 0;
    // Declared last, so the subscriptions are destroyed first, before the lists that their
    // callbacks write to.
    Engine::Subscription soundSub, textSub, panelSub, editSub;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and the building limits

TEST_F(ShopFixture, BuildingsStayUnavailableUntilTheShopIsFirstOpened) {
    // The shop is initialised here but not opened. The Cafe has a limit of two and none owned, and
    // still it shows the badge and no price, because what is left is worked out on opening.
    Shop();
    // The card keeps its name; the limit shows on its own badge.
    EXPECT_EQ(CafeSlot().name, "Lily Cafe");
    EXPECT_TRUE(CafeSlot().maxAmount);
    EXPECT_FALSE(CafeSlot().pressable);
    EXPECT_EQ(CafeSlot().pebbles, "");
    // Decorations have no limit: offered at once, priced per copy.
    SlotView benchSlot(Slot(Shop().DecorationSlots(), "Bench"));
    EXPECT_EQ(benchSlot.name, "Park Bench");
    EXPECT_TRUE(benchSlot.pressable);
    EXPECT_EQ(benchSlot.pebbles, "100");
}

// What is left is the limit less the owned count: 2 and 1 give the badge "x1". At zero or below,
// as with 1 and 3, the card shows the maximum marker, no number, and cannot be pressed.
struct LimitCase {
    int amount;
    int owned;
    std::string left;
    bool pressable;
    bool maxAmount;
};

[[maybe_unused]] void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << (c.maxAmount ? "Max Amount" : "Lily Cafe");
}

struct ShopLimits : ShopFixture, ::testing::WithParamInterface<LimitCase> {};

TEST_P(ShopLimits, OpeningShowsWhatIsLeftOfEachLimit) {
    const LimitCase& c = GetParam();
    limits.MilestoneDatas[0].Amount = c.amount;
    OwnCafes(c.owned);
    Shop().SetActiveUI(true, true);

    const SlotView view = CafeSlot();
    EXPECT_EQ(view.name, "Lily Cafe") << "the card always says which building it is";
    EXPECT_EQ(view.maxAmount, c.maxAmount);
    EXPECT_EQ(view.left, c.left);
    EXPECT_EQ(view.pressable, c.pressable);
    // The price appears just on a card that can be pressed, so a building at its limit shows none.
    EXPECT_EQ(view.pebbles, c.pressable ? "500" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, ShopLimits,
                         ::testing::Values(LimitCase{2, 1, "x1", true, false},
                                           LimitCase{2, 0, "x2", true, false},
                                           LimitCase{2, 2, "", false, true},
                                           // Owning more than allowed (a limit lowered by content).
                                           LimitCase{1, 3, "", false, true}),
                         CaseNames::ByPrintedForm());

// Locked and at the limit are separate states of a card. The Bank has a limit of 0 as well as its
// lock, and the lock wins: it shows the shade without the maximum marker.
TEST_F(ShopFixture, LockedBuildingsShowTheMarkerAndGoToTheEnd) {
    Shop().SetActiveUI(true, true);
    EXPECT_TRUE(BankSlot().locked);
    EXPECT_FALSE(BankSlot().maxAmount) << "a locked card is not at a limit";
    EXPECT_FALSE(BankSlot().pressable);
    EXPECT_EQ(BankSlot().pebbles, "");
    EXPECT_EQ(BankSlot().name, "Pebble Bank");
    const auto& siblings = Slot(Shop().BuildingSlots(), "Bank").Object().Parent()->Children();
    EXPECT_EQ(siblings.back().get(), &Slot(Shop().BuildingSlots(), "Bank").Object());
}

TEST_F(ShopFixture, APressOnALockedSlotSaysWhyAndBuysNothing) {
    Shop().SetActiveUI(true, true);
    ASSERT_TRUE(BankSlot().locked);
    texts.clear();
    // Presses the real button inside the card instead of calling the controller, so the wiring
    // from card to message is covered too.
    Slot(Shop().BuildingSlots(), "Bank")
        .Object()
        .FindChild("Button")
        ->GetComponent<Engine::UiButton>()
        ->OnClick.Invoke();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, GridShopSlot::LOCKED_MSG);
    EXPECT_EQ(texts[0].where, Position::Screen);
    EXPECT_TRUE(Shop().IsShopOpen()) << "nothing was picked to place";
    EXPECT_TRUE(editStates.empty());

    // Once unlocked the same press picks the building again.
    Slot(Shop().BuildingSlots(), "Cafe")
        .Object()
        .FindChild("Button")
        ->GetComponent<Engine::UiButton>()
        ->OnClick.Invoke();
    // The Cafe is not locked, so its press adds no second message.
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(ShopFixture, APressOnALockedSlotNamesTheGoalThatUnlocksIt) {
    // The milestones say the Bank comes with the third goal.
    using Milestones = StaticMilestoneManager;
    // The index counts from zero while the text counts from one, so index 2 is announced as goal
    // 3. An index of -1 means that no goal unlocks the building.
    Milestones::GetMilestoneLevelUnlockedBuilding = [](const std::string& id) {
        return id == "Bank" ? 2 : -1;
    };
    Milestones::GetMilestoneName = [](int index) { return index == 2 ? std::string("Frog Friends") : ""; };
    Shop().SetActiveUI(true, true);
    texts.clear();
    Engine::UiButton* bank =
        Slot(Shop().BuildingSlots(), "Bank").Object().FindChild("Button")->GetComponent<Engine::UiButton>();
    bank->OnClick.Invoke();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Unlocks at goal 3: Frog Friends");

    // No goal to come names it (or a goal without a name): the plain reason.
    struct Case {
        int index;
        const char* name;
    };
    for (const Case c : {Case{-1, "Frog Friends"}, Case{2, ""}}) {
        // The case is captured by value, because the hook is still installed after the loop
        // variable of this turn is gone.
        Milestones::GetMilestoneLevelUnlockedBuilding = [c](const std::string&) { return c.index; };
        Milestones::GetMilestoneName = [c](int) { return std::string(c.name); };
        EXPECT_EQ(GridShopSlot::LockedMessage("Bank"), GridShopSlot::LOCKED_MSG) << c.index << c.name;
    }
    // Clearing the hooks is also the last case: with no milestones to ask, the message must fall
    // back to the plain reason.
    Milestones::GetMilestoneLevelUnlockedBuilding = nullptr;
    Milestones::GetMilestoneName = nullptr;
    EXPECT_EQ(GridShopSlot::LockedMessage("Bank"), GridShopSlot::LOCKED_MSG);
}

TEST_F(ShopFixture, TheShopAlwaysOpensOnTheBuildingTab) {
    Shop().SetActiveUI(true, true);
    // Leaves the shop on another tab before closing it, so that reopening on the buildings cannot
    // come from the last tab being remembered.
    Shop().OpenTab(Shop().DecorationTab());
    Shop().SetActiveUI(false, true);
    Shop().SetActiveUI(true, true);

    EXPECT_EQ(Shop().LastOpenedTab(), &Shop().BuildingTab());
    EXPECT_TRUE(Shop().BuildingTab().TabListGO->IsActiveSelf());
    EXPECT_FALSE(Shop().DecorationTab().TabListGO->IsActiveSelf());
    EXPECT_FALSE(Shop().ItemTab().TabListGO->IsActiveSelf());
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false, true}));
    // With the second argument true, each change of state plays its sound, and the lists show that
    // nothing else was played or announced in between.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Open", "Close", "Open"}));
}

// The same opening and closing as above, reached through the two buttons that start-up has to
// connect.
TEST_F(ShopFixture, TheButtonsOpenAndCloseTheShop) {
    Shop();
    scene.Find("OpenShop")->GetComponent<Engine::UiButton>()->OnClick.Invoke();
    EXPECT_TRUE(scene.Find("Shop")->IsActiveSelf());
    scene.Find("CloseShop")->GetComponent<Engine::UiButton>()->OnClick.Invoke();
    EXPECT_FALSE(scene.Find("Shop")->IsActiveSelf());
    EXPECT_FALSE(Shop().IsShopOpen());
}

// ---------------------------------------------------------------------------------------------
// Milestones

TEST_F(ShopFixture, ANewUnlockWhileClosedShowsTheRedDotUntilTheShopOpens) {
    Shop();
    // A reward arrives as two events. The first takes away the lock and the second raises the
    // limit from 0 to 1, which gives the "x1" below. The true at the end marks news for the
    // player, and that lights the dot while the shop is closed.
    StaticMilestoneManager::OnUnlockShopItem.Invoke("Bank", true);
    StaticMilestoneManager::OnAddingShopItemSlot.Invoke("Bank", 1, true);
    EXPECT_TRUE(scene.Find("RedDot")->IsActiveSelf());

    Shop().SetActiveUI(true, true);
    EXPECT_FALSE(scene.Find("RedDot")->IsActiveSelf());
    EXPECT_FALSE(BankSlot().locked);
    EXPECT_EQ(BankSlot().name, "Pebble Bank");
    EXPECT_EQ(BankSlot().left, "x1");
    EXPECT_TRUE(BankSlot().pressable);
}

TEST_F(ShopFixture, ABuildingUnlockedWithoutSlotsLosesItsShadeAndShowsItsLimit) {
    Shop().SetActiveUI(true, true);
    ASSERT_TRUE(BankSlot().locked);
    Shop().SetActiveUI(false, true);
    // Unlocked, but no goal has given it a slot yet.
    StaticMilestoneManager::OnUnlockShopItem.Invoke("Bank", true);
    Shop().SetActiveUI(true, true);
    // The limit is still 0, so nothing is left to buy: the card goes from locked to the maximum
    // marker, not to being on offer.
    EXPECT_FALSE(BankSlot().locked);
    EXPECT_TRUE(BankSlot().maxAmount);
    EXPECT_EQ(BankSlot().name, "Pebble Bank");
    EXPECT_FALSE(BankSlot().pressable);
}

TEST_F(ShopFixture, RewardsReappliedAtStartUpChangeLimitsWithoutTheRedDot) {
    Shop();
    // The false at the end marks a reward given in an earlier session and applied again, so the
    // limit rises from 2 to 5 without the dot.
    StaticMilestoneManager::OnAddingShopItemSlot.Invoke("Cafe", 3, false);
    StaticMilestoneManager::OnAddingShopItemSlot.Invoke("Library", 1, false);  // not on sale: ignored
    EXPECT_FALSE(scene.Find("RedDot")->IsActiveSelf());
    EXPECT_EQ(Shop().MilestoneDataCpy()[0].Amount, 5);
    // The authored limits are only where the run starts.
    EXPECT_EQ(limits.MilestoneDatas[0].Amount, 2);
    Shop().SetActiveUI(true, true);
    EXPECT_EQ(CafeSlot().left, "x5");
}

// ---------------------------------------------------------------------------------------------
// Choosing a building or decoration

TEST_F(ShopFixture, ABuildingThePlayerCannotAffordIsRefusedBeforeEditModeOpens) {
    // One Pebble short of the Cafe's price of 500. The refusal comes at the moment of choosing, so
    // the message stands at the pointer on the screen and no ghost is opened.
    SetPebbles(499);
    Shop().SetActiveUI(true, false);
    Shop().OnGridItemSelected(cafeItem);

    EXPECT_EQ(texts, (std::vector<FloatingText>{{"Not Enough Pebbles", POINTER, Position::Screen}}));
    EXPECT_TRUE(Shop().IsShopOpen());
    EXPECT_TRUE(editStates.empty());
    EXPECT_FALSE(drag.editingAt.has_value());
}

TEST_F(ShopFixture, PressingAnOfferedSlotEntersEditModeWithTheBuildingGhost) {
    Shop().SetActiveUI(true, false);
    sounds.clear();
    Slot(Shop().BuildingSlots(), "Cafe")
        .Object()
        .FindChild("Button")
        ->GetComponent<Engine::UiButton>()
        ->OnClick.Invoke();

    EXPECT_FALSE(Shop().IsShopOpen());
    EXPECT_EQ(panelStates.back(), false);
    EXPECT_EQ(editStates, (std::vector<bool>{true}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Select"}));  // the shop closes silently
    // The tags are cleared, then show what Buy would charge: one copy, the ghost.
    EXPECT_EQ(drag.prices, (std::vector<Prices>{Prices{}, Prices{P(500)}}));
    // The ghost opens under the pointer, as level 1 of the building the pressed card stands for.
    EXPECT_EQ(drag.editingAt, POINTER);
    EXPECT_EQ(drag.editingBuilding, &cafe.data);
    EXPECT_EQ(drag.editingLevel, 1);
    EXPECT_TRUE(drag.adding && drag.apply && drag.cancel && drag.close);
    // Two allowed and none owned leaves two copies for this batch.
    EXPECT_EQ(Shop().CurrentBuildingMaxPurchaseAmount(), 2);
}

TEST_F(ShopFixture, ADecorationIsDraggedAsAFreePooledCopy) {
    // Works without opening the shop first, and many of the placing tests below begin this way to
    // keep the opening out of what they record.
    Shop().OnGridItemSelected(benchItem);
    // The ghost must be the very object the builder lent, handed over as an object and not as
    // building data.
    EXPECT_EQ(drag.editingObject, builder.decorationGhost);
    EXPECT_EQ(drag.editingAt, POINTER);
}

TEST_F(ShopFixture, WithoutAPooledDecorationTheShopStaysOpen) {
    builder.decorationGhost = nullptr;
    Shop().SetActiveUI(true, false);
    // Has to exist before the call, since it catches what is logged while it lives.
    Engine::LogCapture log;
    Shop().OnGridItemSelected(benchItem);
    EXPECT_TRUE(Shop().IsShopOpen());
    EXPECT_TRUE(editStates.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no decoration to place for 'Bench'"));
}

// ---------------------------------------------------------------------------------------------
// Placing copies

TEST_F(ShopFixture, OneLeftOfTheLimitAllowsOneCopyThenMaxAmount) {
    // With one of two already owned, the first copy uses up the limit and the second must be
    // refused.
    OwnCafes(1);
    Shop().OnGridItemSelected(cafeItem);
    AddAt({2, 2});
    ASSERT_EQ(builder.placed, (std::vector<Vec2Int>{{2, 2}}));
    EXPECT_EQ(builder.lastItem, &cafeItem);
    EXPECT_EQ(drag.prices.back(), (Prices{P(500)}));

    // The last copy the limit allows: the ghost goes, saying why, where the copy stands.
    const Vec2 atCopy = ghost->WorldPos();
    EXPECT_EQ(drag.shownStates, (std::vector<bool>{false}));
    EXPECT_EQ(drag.freeCellMoves, 0);
    EXPECT_EQ(texts, (std::vector<FloatingText>{{"Max Amount", atCopy, Position::World}}));

    AddAt({4, 4});
    EXPECT_EQ(builder.placed.size(), 1u);
    EXPECT_EQ(texts, (std::vector<FloatingText>{{"Max Amount", atCopy, Position::World},
                                                {"Max Amount", ghost->WorldPos(), Position::World}}));
    // A refused copy must leave its cell free, or the town would hold a gap that nothing stands
    // on.
    EXPECT_TRUE(Cell({4, 4})->IsAvailable());
}

TEST_F(ShopFixture, UndoingACopyPastTheLimitBringsTheGhostBack) {
    OwnCafes(1);
    Shop().OnGridItemSelected(cafeItem);
    AddAt({2, 2});
    // Taking back the copy that reached the limit leaves room for one again, so the ghost hidden
    // by that copy is shown once more.
    drag.cancel();
    EXPECT_EQ(drag.shownStates, (std::vector<bool>{false, true}));
    ASSERT_FALSE(drag.moves.empty());
    EXPECT_TRUE(drag.moves.back().camera);
    // Nothing placed again: the tag shows the price of the ghost.
    EXPECT_EQ(drag.prices.back(), (Prices{P(500)}));
}

TEST_F(ShopFixture, EachCopySendsTheGhostOnToFreeCells) {
    Shop().OnGridItemSelected(benchItem);
    AddAt({3, 1});
    AddAt({5, 1});
    // One search for free cells follows each copy. The search replaces a direct move, which is why
    // the list of moves stays empty.
    EXPECT_EQ(drag.freeCellMoves, 2);
    EXPECT_TRUE(drag.moves.empty()) << "no jump of the camera, no fixed step";
    EXPECT_TRUE(drag.shownStates.empty());
}

TEST_F(ShopFixture, WithNoRoomLeftInTownTheGhostGoes) {
    Shop().OnGridItemSelected(benchItem);
    // Set after the ghost has opened, so the full town is met by the search that follows the copy.
    // The copy itself still stands; what goes is the ghost, which has nowhere left to be.
    drag.freeCellsFound = false;
    AddAt({0, 0});
    EXPECT_EQ(builder.placed.size(), 1u);
    EXPECT_EQ(drag.shownStates, (std::vector<bool>{false}));
    EXPECT_TRUE(texts.empty()) << "decorations have no limit to name";
}

TEST_F(ShopFixture, AGhostOpenedOverABuildingStartsOnTheNearestFreeCells) {
    // The cell is taken and the ghost put on it before the selection, because the shop looks at
    // the ghost's place as it opens. The next test is the counterpart: free cells under the ghost
    // start no search.
    Cell({2, 2})->SetAvailableState(false);
    ghost->SetGridPosition(Cell({2, 2}));
    Shop().OnGridItemSelected(cafeItem);
    EXPECT_EQ(drag.freeCellMoves, 1);
}

TEST_F(ShopFixture, AGhostOpenedOnFreeCellsStaysThere) {
    ghost->SetGridPosition(Cell({2, 2}));
    Shop().OnGridItemSelected(cafeItem);
    EXPECT_EQ(drag.freeCellMoves, 0);
}

TEST_F(ShopFixture, ACopyOnTakenCellsIsNeitherPlacedNorRefusedAloud) {
    Shop().OnGridItemSelected(cafeItem);
    AddAt({2, 2});
    // The limit of two has room and the wallet has enough, so the taken cell is the sole reason to
    // refuse. The fake builder marks no cells, so the mark must come from the shop's side.
    AddAt({2, 2});  // the first copy stands there
    EXPECT_EQ(builder.placed.size(), 1u);
    EXPECT_TRUE(texts.empty());
}

TEST_F(ShopFixture, DecorationCopiesStopWhereTheWalletDoes) {
    // Two benches cost 200 of the 250 Pebbles and a third would bring the batch to 300. The check
    // is on the whole batch, since nothing has been paid yet. The message stands in the world at
    // the ghost, unlike a refusal from the shop's own window.
    SetPebbles(250);
    Shop().OnGridItemSelected(benchItem);
    AddAt({0, 0});
    AddAt({1, 0});
    EXPECT_EQ(drag.prices.back(), (Prices{P(200)}));
    AddAt({2, 0});

    EXPECT_EQ(builder.placed.size(), 2u);
    EXPECT_EQ(texts, (std::vector<FloatingText>{
                         {"Not Enough Pebbles", builder.decorationGhost->WorldPos(), Position::World}}));
}

TEST_F(ShopFixture, ApplyingPaysForEveryCopyAtOnce) {
    // Exactly the price of three benches, so a batch that uses up the whole balance must still go
    // through. The single balance of 0 shows one payment of 300 and no steps of 200 and 100 on the
    // way.
    SetPebbles(300);
    std::vector<int> balances;
    auto sub = StaticEventsManager::OnPlayerPebblesUpdate.Subscribe([&](int b) { balances.push_back(b); });
    Shop().OnGridItemSelected(benchItem);
    AddAt({0, 0});
    AddAt({1, 0});
    AddAt({2, 0});
    drag.apply();

    EXPECT_EQ(balances, (std::vector<int>{0}));
    EXPECT_EQ(builder.committed, (std::vector<int>{3}));
    EXPECT_EQ(drag.closed, 1);
    EXPECT_EQ(editStates, (std::vector<bool>{true, false}));
}

TEST_F(ShopFixture, ARefusedPaymentAtApplyChangesNothing) {
    limits.MilestoneDatas[0].Amount = 3;  // room for a third: no word of the limit
    SetPebbles(1000);
    Shop().OnGridItemSelected(cafeItem);
    AddAt({0, 0});
    AddAt({2, 2});
    // The batch of 1,000 fitted the wallet while it was placed. After this payment 400 are left,
    // so the wallet has to be asked again at apply, and a refusal must take no part of the price.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(std::vector<PaymentCurrency>{P(600)}));  // spent meanwhile
    drag.apply();

    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 400);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
    EXPECT_TRUE(builder.committed.empty());
    EXPECT_EQ(builder.placed.size(), 2u);  // the batch stays for the player to undo
    EXPECT_EQ(drag.closed, 0);
    EXPECT_EQ(texts, (std::vector<FloatingText>{{"Not Enough Pebbles", POINTER, Position::Screen}}));
}

TEST_F(ShopFixture, BuyingWithoutCopiesBuysTheGhostWhereItStands) {
    Shop().OnGridItemSelected(cafeItem);
    // The ghost is moved but no copy is added. Apply then places one copy on this cell and commits
    // it in the same press, for 500 of the 5,000 Pebbles.
    ghost->SetGridPosition(Cell({2, 3}));
    ASSERT_TRUE(drag.ApplyEnabled());
    drag.apply();
    EXPECT_EQ(builder.placed, (std::vector<Vec2Int>{}));  // committed
    EXPECT_EQ(builder.committed, (std::vector<int>{1}));
    EXPECT_EQ(builder.lastItem, &cafeItem);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 4500);
    EXPECT_EQ(drag.closed, 1);
}

TEST_F(ShopFixture, BuyingWithoutCopiesWhereTheGhostMayNotStandDoesNothing) {
    Cell({2, 3})->SetAvailableState(false);
    Shop().OnGridItemSelected(cafeItem);
    ghost->SetGridPosition(Cell({2, 3}));
    // With no copy placed, apply depends on the ghost's cell alone: a taken one means no copy, no
    // payment and no closing of the panel.
    drag.apply();
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 5000);
    EXPECT_TRUE(builder.placed.empty());
    EXPECT_TRUE(builder.committed.empty());
    EXPECT_EQ(drag.closed, 0);
}

namespace {
/// What the apply button shows: whether Buy would buy something.
struct BuyCase {
    const char* name;
    int copiesPlaced;
    // Where the ghost stands when the button is asked. This decides the answer just as long as no
    // copy is placed; with one or more in the batch there is something to buy wherever the ghost
    // is.
    enum class Ghost { OnFreeCells, OnTakenCells, OffTheGrid } ghostAt;
    bool enabled;
};

[[maybe_unused]] void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}
class BuyEnabled : public ShopFixture, public ::testing::WithParamInterface<BuyCase> {};
}  // namespace

TEST_P(BuyEnabled, OnlyWhenBuyWouldBuySomething) {
    const BuyCase& c = GetParam();
    Shop().OnGridItemSelected(benchItem);
    for (int i = 0; i < c.copiesPlaced; ++i) {
        // The copies go along the bottom row, from {0, 0} on, and so stay clear of {5, 5}, where
        // the ghost is put afterwards.
        AddAt({i, 0});
    }
    GridObject& g = *builder.decorationGhost;
    switch (c.ghostAt) {
        case BuyCase::Ghost::OnFreeCells:
            g.SetGridPosition(Cell({5, 5}));
            break;
        case BuyCase::Ghost::OnTakenCells:
            Cell({5, 5})->SetAvailableState(false);
            g.SetGridPosition(Cell({5, 5}));
            break;
        case BuyCase::Ghost::OffTheGrid:
            // Places the ghost by a free position instead of a cell, far outside the 8 × 8 town.
            g.SetFingerPosition({40.0f, 40.0f});
            break;
    }
    EXPECT_EQ(drag.ApplyEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuyEnabled,
    ::testing::Values(BuyCase{"fresh ghost on free cells", 0, BuyCase::Ghost::OnFreeCells, true},
                      BuyCase{"fresh ghost on taken cells", 0, BuyCase::Ghost::OnTakenCells, false},
                      BuyCase{"fresh ghost off the grid", 0, BuyCase::Ghost::OffTheGrid, false},
                      BuyCase{"a copy placed, ghost on taken cells", 1, BuyCase::Ghost::OnTakenCells, true},
                      BuyCase{"copies placed, ghost off the grid", 2, BuyCase::Ghost::OffTheGrid, true}),
    CaseNames::ByName());

TEST_F(ShopFixture, UndoJumpsToTheRemovedCopyAndRepricesTheRest) {
    Shop().OnGridItemSelected(benchItem);
    AddAt({1, 1});
    AddAt({5, 6});
    // Cleared so that the single move counted below is the one made by the undo.
    drag.moves.clear();
    drag.cancel();

    ASSERT_EQ(drag.moves.size(), 1u);
    // The position is the cell that the builder reported for the newest copy. With one of two
    // benches left, the price goes from 200 back to 100.
    EXPECT_EQ(drag.moves[0].pos, Vec2(5.0f, 6.0f));
    EXPECT_TRUE(drag.moves[0].camera);
    EXPECT_EQ(drag.prices.back(), (Prices{P(100)}));

    drag.cancel();
    drag.moves.clear();
    // The number of price updates is compared, because an undo with nothing left must not even
    // send the same price again.
    const std::size_t pricesBefore = drag.prices.size();
    drag.cancel();  // nothing left
    EXPECT_TRUE(drag.moves.empty());
    EXPECT_EQ(drag.prices.size(), pricesBefore);
}

TEST_F(ShopFixture, ClosingAbandonsTheBatch) {
    Shop().OnGridItemSelected(benchItem);
    AddAt({1, 1});
    // Drops the sound of choosing the bench, so that the closing sound alone is left to compare.
    sounds.clear();
    drag.close();
    EXPECT_EQ(builder.resets, 1);
    EXPECT_TRUE(builder.placed.empty());
    EXPECT_EQ(drag.closed, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Close"}));
    // Nothing was paid while placing, so abandoning the batch has nothing to give back.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 5000);
    EXPECT_FALSE(Shop().IsShopOpen());  // the shop does not reopen by itself
}

// ---------------------------------------------------------------------------------------------
// Items

TEST_F(ShopFixture, SelectingAnItemFillsTheInfoPanel) {
    Shop().SetActiveUI(true, false);
    ASSERT_EQ(Shop().ItemSlots().size(), 2u);
    // The pouch is the first item in the list. Its price is in Shiny Pebbles alone, so the panel
    // shows that tag and hides the other.
    Shop().ItemSlots()[0]->Object().FindChild("Button")->GetComponent<Engine::UiButton>()->OnClick.Invoke();

    EXPECT_TRUE(Shop().IsInfoPanelOpen());
    EXPECT_EQ(Text("Title"), "Pebble Pouch");
    EXPECT_EQ(Text("Description"), "1,000 Pebbles");
    EXPECT_EQ(Text("ShinyText"), "10");
    EXPECT_FALSE(scene.Find("InfoPanel")->FindChild("Pebbles")->IsActiveSelf());
    EXPECT_TRUE(scene.Find("InfoPanel")->FindChild("Shiny")->IsActiveSelf());
}

TEST_F(ShopFixture, APebblePackIsBoughtWithShinyPebbles) {
    Shop().OnItemSelected(pouch);
    sounds.clear();
    // Goes through the panel's own purchase button, so the payment, the payout, the sound and the
    // closing of the panel are checked as one press.
    scene.Find("Buy")->GetComponent<Engine::UiButton>()->OnClick.Invoke();

    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 40);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 6000);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Buy"}));
    EXPECT_FALSE(Shop().IsInfoPanelOpen());
}

TEST_F(ShopFixture, ABundleGoesIntoTheBackpack) {
    Shop().OnItemSelected(crate);
    Shop().OnConfirmPurchaseItem();
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 4700);
    // Tea is the backpack's first and single entry, so index 0 is safe to read once the bundle is
    // given.
    EXPECT_EQ(World::StaticPlayerBackpack::_backpackData->ItemsData()[0].Amount, 5);
}

TEST_F(ShopFixture, ARefusedItemPaymentClosesThePanelAndChangesNothing) {
    // One Pebble short of the crate's price. Unlike a refused building, a refused item shows no
    // message and plays no sound; the panel closes.
    SetPebbles(299);
    Shop().OnItemSelected(crate);
    sounds.clear();
    Shop().OnConfirmPurchaseItem();

    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 299);
    EXPECT_EQ(World::StaticPlayerBackpack::_backpackData->ItemsData()[0].Amount, 0);
    EXPECT_FALSE(Shop().IsInfoPanelOpen());
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ShopFixture, ABundleTheBackpackCannotTakeWholeCostsNothing) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    SO_PlayerItemData honey;
    honey.Item_ID = "Honey";  // not an item of this backpack
    struct Case {
        const char* what;
        std::vector<PlayerItemTransmissionData> lines;
        std::int32_t teaHeld;
    };
    // In the first case MAX - 4 and 5 come to one more than the type can hold. In the last, each
    // line is 1,073,741,824 and fits alone, but two of them are one more than MAX, so the lines of
    // a bundle have to be added up before the answer.
    const std::vector<Case> cases = {
        {"the tea would pass what the backpack holds", {{&tea, 5}}, MAX - 4},
        {"the tea fits, the honey has no place", {{&tea, 5}, {&honey, 1}}, 0},
        {"two tea lines that only overflow together", {{&tea, MAX / 2 + 1}, {&tea, MAX / 2 + 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crateAction.ItemsPurchased = c.lines;
        World::StaticPlayerBackpack::_backpackData->ItemsData()[0].Amount = c.teaHeld;
        // Writes out what earlier steps left waiting. The amount above is set directly and not
        // saved, so a pending save or a stored key found after the purchase could come just from
        // the bundle.
        ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
        Shop().OnItemSelected(crate);
        sounds.clear();
        Shop().OnConfirmPurchaseItem();

        EXPECT_EQ(PlayerWallet::PlayerPebbles(), 5000);
        EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
        EXPECT_EQ(World::StaticPlayerBackpack::_backpackData->ItemsData()[0].Amount, c.teaHeld);
        EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving()) << "nothing of the bundle was saved";
        EXPECT_FALSE(StaticJsonPrefs::HasKey(World::PlayerBackpackData::ItemKey("Tea")));
        EXPECT_FALSE(Shop().IsInfoPanelOpen());
        EXPECT_TRUE(sounds.empty()) << "no purchase sound for what was not bought";
    }
    // With room again the same bundle is bought whole.
    crateAction.ItemsPurchased = {{&tea, 5}, {&tea, 2}};
    World::StaticPlayerBackpack::_backpackData->ItemsData()[0].Amount = 0;
    Shop().OnItemSelected(crate);
    Shop().OnConfirmPurchaseItem();
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 4700);
    EXPECT_EQ(World::StaticPlayerBackpack::_backpackData->ItemsData()[0].Amount, 7);
    EXPECT_EQ(StaticJsonPrefs::GetInt(World::PlayerBackpackData::ItemKey("Tea"), -1), 7);
}

TEST_F(ShopFixture, AnItemThatFailsAfterThePaymentGivesThePriceBack) {
    /// Says it can be given, then cannot: as a backpack changing between the question and the
    /// purchase would.
    struct Fickle : SO_AbstactItemsPurchasingAction {
        // Mutable because the overridden method is const. The count shows that the purchase was
        // tried once and not repeated after it failed.
        mutable int given = 0;
        bool OnItemPurchasing() const override {
            ++given;
            return false;
        }
    } fickle;
    SO_ShopItem item{&cratePrice, &fickle};
    item.ItemName = "Fickle";
    Shop().OnItemSelected(item);
    Shop().OnConfirmPurchaseItem();
    EXPECT_EQ(fickle.given, 1);
    // The 300 was taken before the action ran, so the full balance here means that the price was
    // paid back.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 5000);
}

TEST_F(ShopFixture, ConfirmingWithNothingSelectedDoesNothing) {
    // With no item chosen there is neither a price nor an action to use, so the call must return
    // without touching either balance.
    Shop().OnConfirmPurchaseItem();
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 5000);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
}

TEST_F(ShopFixture, TheInfoPanelCloseButtonPlaysTheCloseSound) {
    Shop().OnItemSelected(pouch);
    sounds.clear();
    scene.Find("Close")->GetComponent<Engine::UiButton>()->OnClick.Invoke();
    EXPECT_FALSE(Shop().IsInfoPanelOpen());
    EXPECT_EQ(sounds, (std::vector<std::string>{"Close"}));
    // Closing hides the price tag as well, so the next item shown does not start with the tag of
    // this one.
    EXPECT_FALSE(scene.Find("InfoPanel")->FindChild("Shiny")->IsActiveSelf());
}

// ---------------------------------------------------------------------------------------------
// The opening tutorial

TEST_F(ShopFixture, TheTutorialBuildingAllowsExactlyOneCopy) {
    Shop().Tutorial_SetActiveShop(true);
    Shop().Tutorial_BuildBuilding(cafe.id);
    // The lesson has to be finished, so the way out through the close button is hidden.
    EXPECT_TRUE(drag.closeHidden);
    EXPECT_EQ(drag.editingBuilding, &cafe.data);

    // A free cell would be enough to enable the button in an ordinary purchase; in the tutorial
    // the ghost alone is not for sale.
    ghost->SetGridPosition(Cell({3, 3}));
    EXPECT_FALSE(drag.ApplyEnabled()) << "the lesson is the adding button";
    drag.apply();  // nothing placed yet
    EXPECT_TRUE(builder.committed.empty());

    AddAt({3, 3});
    EXPECT_EQ(tutorialFinished, 1);
    EXPECT_TRUE(drag.ApplyEnabled());
    // The Cafe's limit of two and the wallet would both allow another copy, so it is the tutorial
    // that stops it. The finished count of one shows that the extra press does not report the
    // lesson a second time.
    AddAt({5, 5});  // the adding button does nothing now
    drag.cancel();  // nor does undo
    EXPECT_EQ(builder.placed, (std::vector<Vec2Int>{{3, 3}}));
    EXPECT_EQ(tutorialFinished, 1);

    // With its one copy placed, the purchase is an ordinary one: 500 of the 5,000 Pebbles.
    drag.apply();
    EXPECT_EQ(builder.committed, (std::vector<int>{1}));
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 4500);
}

TEST_F(ShopFixture, AnUnknownTutorialBuildingIsLoggedAndIgnored) {
    Shop().Tutorial_SetActiveShop(true);
    Engine::LogCapture log;
    // No item on sale carries this ID. The shop must stay open with its close button in place, so
    // that the player is not left in an edit mode with nothing to edit.
    Shop().Tutorial_BuildBuilding(SO_BuildingID("Castle", "Castle"));
    EXPECT_TRUE(Shop().IsShopOpen());
    EXPECT_FALSE(drag.closeHidden);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Castle"));
}
