/*
 * Checks grid shop items against buildings, decorations and ponds made by the shop test support. A
 * table of cases runs through one parameterised test of the price, where copies of a building or
 * decoration multiply it and each further pond tile costs more than the one before. Two plain
 * tests then check that name, icon and ID follow the item's kind, and that selecting an item
 * reaches the matching operation of the purchasing controller.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <limits>
#include <vector>

#include "ShopTestSupport.h"
#include "shop/IPurchasingController.h"
#include "shop/SO_GridShopItem.h"
#include "shop/SO_ShopItem.h"

using namespace ShopTest;
using Mirewick::SO_GridShopItem;
using Prices = std::vector<PaymentCurrency>;

namespace {

// One row of the price table: base is the price of the first copy or tile, count how many are
// bought, and expected the full price, amount by amount in the same order as base.
struct PriceCase {
    const char* what;
    SO_GridShopItem::GridItemType kind;
    Prices base;
    int count;
    Prices expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PriceCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.what;
}

constexpr auto BUILDING = SO_GridShopItem::GridItemType::Building;
constexpr auto DECORATION = SO_GridShopItem::GridItemType::Decoration;
constexpr auto POND = SO_GridShopItem::GridItemType::Pond;
// Prices stop at this 32-bit limit, 2147483647, instead of wrapping to a small or negative amount.
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

// Copies cost base times count. For a pond, tile n costs n times the base, so n tiles cost base *
// n * (n + 1) / 2: three tiles at 10 give 60. Zero or fewer keeps the entries with amount 0
// instead of returning an empty list. The two large rows pass the 32-bit limit: 1,000,000 * 5000
// is 5,000,000,000, and 100,000 tiles at 120 come to 600,006,000,000.
const PriceCase PRICE_CASES[] = {
    {"one building copy", BUILDING, {P(1500)}, 1, {P(1500)}},
    {"three decoration copies", DECORATION, {P(100)}, 3, {P(300)}},
    {"both currencies scale", DECORATION, {P(2500), S(5)}, 2, {P(5000), S(10)}},
    {"pond of four tiles: 10 + 20 + 30 + 40", POND, {P(10)}, 4, {P(100)}},
    {"pond of one tile", POND, {P(50)}, 1, {P(50)}},
    {"pond of three tiles", POND, {P(10)}, 3, {P(60)}},
    {"nothing costs nothing, currencies kept", DECORATION, {P(100), S(3)}, 0, {P(0), S(0)}},
    {"a negative count costs nothing", POND, {P(10)}, -2, {P(0)}},
    {"copies beyond the wallet's numbers stop at the largest price",
     BUILDING,
     {P(1'000'000)},
     5000,
     {P(MAX)}},
    {"a huge pond does not wrap round to a gift", POND, {P(120)}, 100'000, {P(MAX)}},
};

struct GridShopItemPrice : ::testing::TestWithParam<PriceCase> {};

/// Remembers which of its operations an item called.
struct RecordingController : Mirewick::IPurchasingController {
    void OnGridItemSelected(const SO_GridShopItem& item) override { grid = &item; }
    void OnItemSelected(const Mirewick::SO_ShopItem& item) override { shop = &item; }
    const SO_GridShopItem* grid = nullptr;
    const Mirewick::SO_ShopItem* shop = nullptr;
};

}  // namespace

TEST_P(GridShopItemPrice, IsThePriceOfThatManyCopiesOrTiles) {
    const PriceCase& c = GetParam();
    // All three variants get the same base price, and the case's kind decides which one supplies
    // the item, so one test body serves the whole table.
    Building building("Cafe", "Lily Cafe", c.base);
    Decoration decoration("Bench", "Park Bench", c.base);
    Pond pond("clear", "Clear Pond", c.base);
    const SO_GridShopItem item = c.kind == BUILDING     ? building.Item()
                                 : c.kind == DECORATION ? decoration.Item()
                                                        : pond.Item();
    EXPECT_EQ(item.GetPurchasingPrice(c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GridShopItemPrice, ::testing::ValuesIn(PRICE_CASES),
                         CaseNames::ByPrintedForm());

TEST(GridShopItem, NameIconAndIDComeFromTheVariantOfItsKind) {
    Building building("Cafe", "Lily Cafe", {P(1500)});
    Decoration decoration("Bench", "Park Bench", {P(400)});
    Pond pond("lily", "Lily Pond", {P(120)});

    const SO_GridShopItem b = building.Item();
    EXPECT_EQ(b.ItemType(), BUILDING);
    EXPECT_EQ(b.GetItemID(), "Cafe");
    EXPECT_EQ(b.GetItemName(), "Lily Cafe");
    // Each kind has its own folder and file pattern: a building's picture carries the suffix _1, a
    // decoration's is the bare ID and a pond's ends in _icon. Mixing up the variants would show in
    // the path.
    EXPECT_EQ(b.ItemIcon().path, "buildings/Cafe_1.svg");
    EXPECT_EQ(b.ItemIcon().pixelSize, Engine::Vec2Int(256, 352));

    const SO_GridShopItem d = decoration.Item();
    EXPECT_EQ(d.GetItemID(), "Bench");
    EXPECT_EQ(d.GetItemName(), "Park Bench");
    EXPECT_EQ(d.ItemIcon().path, "decorations/Bench.svg");

    const SO_GridShopItem p = pond.Item();
    EXPECT_EQ(p.ItemType(), POND);
    EXPECT_EQ(p.GetItemID(), "lily");
    EXPECT_EQ(p.GetItemName(), "Lily Pond");
    EXPECT_EQ(p.ItemIcon().path, "ponds/lily_icon.svg");
}

TEST(GridShopItem, SelectingTellsTheControllerWhichKindItIs) {
    Decoration decoration("Bench", "Park Bench", {P(400)});
    const SO_GridShopItem grid = decoration.Item();
    const Mirewick::SO_ShopItem shop;
    RecordingController controller;

    grid.OnSelectedInShop(controller);
    // Comparing addresses shows that the controller receives the very item that was selected, not
    // a copy of it.
    EXPECT_EQ(controller.grid, &grid);
    // Checked before the second selection, since the controller keeps what it recorded and shop is
    // set from then on.
    EXPECT_EQ(controller.shop, nullptr);

    shop.OnSelectedInShop(controller);
    EXPECT_EQ(controller.shop, &shop);
}
