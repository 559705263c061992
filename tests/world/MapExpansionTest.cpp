/*
 * Follows the sale of locked land from end to end: a click on a region's cover opens the land
 * prompt, the confirm button pays from the wallet, and the announced purchase frees the region's
 * cells. The fixture puts grid, UI, wallet and prompt into one scene and then loads four regions.
 * It hooks into static state, the player-building lookup and the wallet, and undoes both in its
 * destructor so that tests stay apart. Results are read from the wallet balance, the announced
 * regions and the objects recorded on the cells.
 */
#include "world/MapExpand.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GridTestSupport.h"
#include "buildings/BuildingTownHall.h"
#include "buildings/PanelTestSupport.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "persistence/ExpandMapData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "shop/ListingObjUI.h"
#include "world/PurchaseExpandMapPrompt.h"
#include "world/PurchaseExpandMapPromptView.h"
#include "world/SO_BuildingID.h"

using GridTest::Region;
using Mirewick::PaymentCurrency;
using Mirewick::PlayerWallet;
using Mirewick::StaticEventsManager;
using Mirewick::World::ExpandMapData;
using Mirewick::World::MapExpand;
using Mirewick::World::PurchaseExpandMapPrompt;

namespace {

/// A town of one open 4 × 4 region with three locked ones beside it, covered by the game's
/// cover template, and the land prompt at a base price of 500 Pebbles.
struct ExpansionTest : ::testing::Test, GridTest::GridScene, PanelTest::PanelQueries<ExpansionTest> {
    Engine::UiSystem ui{scene};
    Mirewick::PlayerCurrencyData wallet;
    Mirewick::SO_BuildingID townHall{"TownHall", "Town Hall"};
    Mirewick::World::MapBuilding* hallStanding = nullptr;
    PurchaseExpandMapPrompt* prompt = nullptr;
    // End corners are exclusive: `{4, 0}` to `{8, 4}` covers x 4 to 7 and y 0 to 3, 16 cells.
    // Passing false leaves a region locked.
    std::vector<std::shared_ptr<ExpandMapData>> regions = {
        Region({0, 0}, {4, 4}), Region({4, 0}, {8, 4}, false), Region({0, 4}, {4, 8}, false),
        Region({4, 4}, {8, 8}, false)};
    std::vector<std::shared_ptr<ExpandMapData>> bought;
    std::vector<Engine::Subscription> subs;

    ExpansionTest() {
        scene.SetService<Engine::UiSystem>(&ui);
        // Set before the regions load, since loading is when locked land gets its covers and the
        // tests click them right away.
        grid->SetMapExpandTemplate(MapExpand::Template());
        // Pays for the first two regions at 500 and 1000 and leaves 1500, short of the third price
        // of 2000.
        wallet.PlayerPebbles = 3000;
        wallet.PlayerShinyPebbles = 0;
        PlayerWallet::Initialize(wallet);
        // Reads `hallStanding` on each call, so a test can put up the hall after the prompt was
        // initialised; until then the answer is null.
        Mirewick::World::PlayerDataEvents::GetPlayerBuildingByID = [this](const Mirewick::SO_BuildingID* id) {
            return id == &townHall ? hallStanding : nullptr;
        };

        Engine::SceneObject& canvas = scene.CreateObject("Canvas");
        auto authored =
            Mirewick::World::PurchaseExpandMapPromptView::Build(canvas, "buildings/TownHall_1.svg");
        authored.purchaseItem = {{PaymentCurrency::Currency_ID::Pebbles, 500}};
        authored.townHallID = &townHall;
        prompt = &canvas.AddComponent<PurchaseExpandMapPrompt>(authored);
        prompt->Initialize();
        // The save layer's part: the stored region is the one announced, and it is kept open.
        subs.push_back(StaticEventsManager::OnExpandMapPurchased.Subscribe(
            [this](std::shared_ptr<ExpandMapData> region) { bought.push_back(region); }));
        Load(regions);
    }
    // The lookup captured `this`, so it has to go before the fixture does; a later call would
    // otherwise reach a dead object.
    ~ExpansionTest() override {
        Mirewick::World::PlayerDataEvents::GetPlayerBuildingByID = nullptr;
        PlayerWallet::Release(wallet);
    }

    /// A town hall stands (the player data answers for it).
    void BuildTownHall() {
        hallStanding = &scene.CreateObject("TownHall").AddComponent<Mirewick::World::BuildingTownHall>();
    }
    // Null for a cell with no object or with another kind of object, but the cell itself must
    // exist.
    MapExpand* CoverOn(Engine::Vec2Int cell) { return dynamic_cast<MapExpand*>(Cell(cell)->GetMapObject()); }
    // A failed ASSERT leaves just this helper, so the calling test carries on after it.
    void Buy() { ASSERT_TRUE(ui.Find<Engine::UiButton>("_confirmExpandButton")->Click()); }
};

}  // namespace

TEST_F(ExpansionTest, EveryCellOfALockedRegionIsTakenByItsCover) {
    for (const auto& region : {regions[1], regions[2], regions[3]}) {
        MapExpand* cover = CoverOn(region->StartMatrixIndex);
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->MapData(), region);
        EXPECT_EQ(cover->GetGridsPosition().size(), 16u);
        for (Engine::Vec2Int cell : cover->GetGridsPosition()) {
            EXPECT_TRUE(region->Contains(cell));
            // The same pointer on each cell: a region has one cover holding all 16 cells, not one
            // cover per cell.
            EXPECT_EQ(CoverOn(cell), cover);
            EXPECT_FALSE(Cell(cell)->IsAvailable());
        }
        EXPECT_GT(cover->ScenerySize(), 0);
    }
    EXPECT_EQ(Cell({2, 2})->GetMapObject(), nullptr);
    EXPECT_TRUE(Cell({2, 2})->IsAvailable());
}

TEST_F(ExpansionTest, WithoutATownHallTheLandIsShownButNotSold) {
    CoverOn({6, 1})->OnPlayerClick();
    EXPECT_TRUE(prompt->IsShowing());
    EXPECT_TRUE(prompt->IsLocked());
    EXPECT_TRUE(Shown("_townHallIcon"));
    EXPECT_TRUE(Shown("_expandLockedText"));
    EXPECT_FALSE(Shown("_expansionIcon"));
    EXPECT_FALSE(Shown("_confirmExpandButton"));
    // The button is hidden, so the purchase is called directly: the refusal has to come from the
    // prompt itself, as 3000 Pebbles would cover the 500.
    prompt->PurchasedExpand();
    EXPECT_EQ(wallet.PlayerPebbles, 3000);
    EXPECT_TRUE(bought.empty());
}

TEST_F(ExpansionTest, BuyingOpensTheRegionAndDoublesTheNextPrice) {
    BuildTownHall();
    CoverOn({7, 3})->OnPlayerClick();
    EXPECT_EQ(prompt->CurrentExpand(), regions[1]);
    EXPECT_FALSE(prompt->IsLocked());
    EXPECT_TRUE(Shown("_confirmExpandButton"));
    EXPECT_EQ(ui.Find<Engine::UiText>("_expandPebblesPriceTag_text")->Text(), "500");
    EXPECT_FALSE(Shown("_expandShinyPebblesPriceTag"));
    Buy();
    EXPECT_EQ(wallet.PlayerPebbles, 2500);
    EXPECT_EQ(bought, (std::vector<std::shared_ptr<ExpandMapData>>{regions[1]}));
    EXPECT_TRUE(regions[1]->IsUnlocked);
    EXPECT_FALSE(prompt->IsShowing());
    // The cells accept buildings at once.
    for (int x = 4; x < 8; ++x) {
        for (int y = 0; y < 4; ++y) {
            EXPECT_TRUE(Cell({x, y})->IsAvailable());
            EXPECT_EQ(Cell({x, y})->GetMapObject(), nullptr);
        }
    }

    CoverOn({1, 5})->OnPlayerClick();
    EXPECT_EQ(ui.Find<Engine::UiText>("_expandPebblesPriceTag_text")->Text(), "1000");
    Buy();
    CoverOn({5, 5})->OnPlayerClick();
    // Two purchases have doubled 500 twice, to 2000. The third region is priced but not bought, so
    // the wallet stays at 3000 - 500 - 1000 = 1500.
    EXPECT_EQ(prompt->GetCurrentExpandPrice(),
              (std::vector<PaymentCurrency>{{PaymentCurrency::Currency_ID::Pebbles, 2000}}));
    EXPECT_EQ(wallet.PlayerPebbles, 1500);
}

TEST_F(ExpansionTest, ARefusedPaymentLeavesTheLandAndTheWalletAlone) {
    BuildTownHall();
    // One Pebble short of the base price.
    wallet.PlayerPebbles = 499;
    CoverOn({4, 0})->OnPlayerClick();
    Buy();
    EXPECT_EQ(wallet.PlayerPebbles, 499);
    EXPECT_TRUE(bought.empty());
    EXPECT_FALSE(regions[1]->IsUnlocked);
    EXPECT_TRUE(prompt->IsShowing());
    EXPECT_EQ(CoverOn({4, 0})->MapData(), regions[1]);
    EXPECT_FALSE(Cell({4, 0})->IsAvailable());
}

TEST_F(ExpansionTest, ARegionIsNeverPaidForTwice) {
    BuildTownHall();
    CoverOn({4, 0})->OnPlayerClick();
    Buy();
    ASSERT_EQ(wallet.PlayerPebbles, 2500);
    // A stale request for the same region: shown, but the purchase does nothing.
    StaticEventsManager::OnExpandMapPrompt.Invoke(regions[1]);
    prompt->PurchasedExpand();
    EXPECT_EQ(wallet.PlayerPebbles, 2500);
    EXPECT_EQ(bought.size(), 1u);
}

TEST_F(ExpansionTest, BoughtRegionsGetNoCoverAtTheNextStart) {
    BuildTownHall();
    CoverOn({4, 0})->OnPlayerClick();
    Buy();
    // A second scene fed the same region records plays the next start; `regions[1]` was marked
    // unlocked by the purchase.
    GridTest::GridScene next;
    next.grid->SetMapExpandTemplate(MapExpand::Template());
    next.Load(regions);
    EXPECT_EQ(next.Cell({5, 1})->GetMapObject(), nullptr);
    EXPECT_TRUE(next.Cell({5, 1})->IsAvailable());
    // The region still locked does get a cover, so the empty cell above is not due to a missing
    // template.
    EXPECT_NE(dynamic_cast<MapExpand*>(next.Cell({1, 5})->GetMapObject()), nullptr);
}
