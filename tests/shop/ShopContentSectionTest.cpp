/*
 * Loads the shipped content and checks its shop data against the building, decoration and pond
 * catalogues, then loads edited copies that each hold one deliberate mistake and checks the error
 * that comes back. The shipped content is loaded once and shared by its suite, so those tests just
 * read it, while a broken case edits a copy made for that test alone. The mistakes form a table of
 * JSON edits and expected messages, run through one parameterised test. That test also demands a
 * count of exactly one error, so a mistake must not set off follow-up messages about the same
 * entry.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/ContentCopySupport.h"
#include "core/ContentDatabase.h"
#include "core/SO_ID.h"
#include "persistence/PlayerCurrencyData.h"
#include "ponds/PondsContentSection.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/ShopContentSection.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

using namespace Mirewick;
using nlohmann::json;
namespace fs = std::filesystem;
using Currency = PaymentCurrency::Currency_ID;

namespace {

using ContentCopySupport::ASSETS_DIR;
using ContentCopySupport::CONTENT_DIR;

/// The shipped content with "shop.json" open for editing.
class ShopContentCopy : public ContentCopySupport::ContentCopy {
public:
    // The edit runs on the parsed JSON of the copy, so a case names the entry to spoil and leaves
    // the rest of the file as shipped.
    void EditShop(const std::function<void(json&)>& edit) const { Edit("shop.json", edit); }
};

class ShippedShop : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The error list is local to this function, so
    // its text is kept in a static: a test whose first assertion finds no database can still print
    // why the load failed.
    static void SetUpTestSuite() {
        ContentErrors errors;
        database = GameContent::Load(CONTENT_DIR, ASSETS_DIR, errors);
        report = errors.Report();
    }
    // Frees the content when the suite ends rather than at static destruction, whose order across
    // source files is not defined.
    static void TearDownTestSuite() { database.reset(); }
    // Dereferences the database and the section without a check, so a test has to assert that the
    // database loaded before calling this.
    const ShopContentSection& Shop() const { return *database->Section<ShopContentSection>(); }

    static std::unique_ptr<ContentDatabase> database;
    static std::string report;
};
std::unique_ptr<ContentDatabase> ShippedShop::database;
std::string ShippedShop::report;

// Keeps the order of the list, so comparing two results checks order and duplicates as well as
// which IDs are there.
std::vector<std::string> IDs(const SO_ShopData& data) {
    std::vector<std::string> ids;
    for (const SO_GridShopItem* item : data.GridShopItems) {
        ids.push_back(item->GetItemID());
    }
    return ids;
}

}  // namespace

// The expected lists come from the catalogues, not from fixed names. A new variant that is missing
// from the shop, or stands there in another order, fails here without the test having to change.
TEST_F(ShippedShop, SellsEveryVariantInItsOwnList) {
    ASSERT_NE(database, nullptr) << report;
    std::vector<std::string> buildings, decorations, ponds;
    for (const SO_BuildingGeneralData* b :
         database->Require<BuildingsContentSection>().Catalogue().BuildingDatas) {
        buildings.push_back(b->VariantID->ID);
    }
    for (const SO_DecorationGeneralData* d :
         database->Require<DecorationsContentSection>().Catalogue().DecorationDataCollections) {
        decorations.push_back(d->VariantID->ID);
    }
    for (const SO_PondTilesData* p : database->Require<PondsContentSection>().Catalogue().PondsTiles) {
        ponds.push_back(p->PondID->VariantID);
    }
    EXPECT_EQ(IDs(Shop().BuildingShopData()), buildings);
    EXPECT_EQ(IDs(Shop().DecorationShopData()), decorations);
    EXPECT_EQ(IDs(Shop().PondShopData()), ponds);
    // Equal IDs do not prove that an entry is of the pond kind, so the type is checked as well.
    for (const SO_GridShopItem* item : Shop().PondShopData().GridShopItems) {
        EXPECT_EQ(item->ItemType(), SO_GridShopItem::GridItemType::Pond);
    }
}

TEST_F(ShippedShop, ANewTownCanBuySomeBuildingsAndUnlocksTheRestLater) {
    ASSERT_NE(database, nullptr) << report;
    int unlocked = 0;
    for (const MilestoneShopBuildingData& entry : Shop().ShopMilestoneData().MilestoneDatas) {
        if (entry.IsUnlocked) {
            ++unlocked;
            EXPECT_GE(entry.Amount, 1) << entry.BuildingID->ID;
        } else {
            // The milestone that unlocks a building also grants its first slot.
            EXPECT_EQ(entry.Amount, 0) << entry.BuildingID->ID;
        }
    }
    // Together these two ask for at least three unlocked buildings and at least one locked one:
    // three unlocked out of three would pass the first check and fail the second.
    EXPECT_GE(unlocked, 3);
    EXPECT_LT(unlocked, int(Shop().ShopMilestoneData().MilestoneDatas.size()));

    // The opening budget, after the tutorial's four-tile pond, still buys an unlocked building.
    const SO_GridShopItem* pond = Shop().PondShopData().GridShopItems.front();
    // Asks the price of four tiles as one quantity. Here and in the loop below the first price
    // entry alone is read, so the sum holds as long as that entry is in Pebbles.
    const int left = PlayerCurrencyData::STARTING_PLAYER_PEBBLES - pond->GetPurchasingPrice(4)[0].Price;
    bool affordable = false;
    for (const SO_GridShopItem* item : Shop().BuildingShopData().GridShopItems) {
        // The price stands in the shop list and the unlocked state in the milestone list, so the
        // two are joined by building ID. One match within the budget is enough, hence the flag
        // that stays true once set.
        for (const MilestoneShopBuildingData& entry : Shop().ShopMilestoneData().MilestoneDatas) {
            if (entry.IsUnlocked && entry.BuildingID->ID == item->GetItemID()) {
                affordable = affordable || item->GetPurchasingPrice(1)[0].Price <= left;
            }
        }
    }
    EXPECT_TRUE(affordable);
}

TEST_F(ShippedShop, OffersPebblePacksForShinyPebblesAndBundlesForTheBackpack) {
    ASSERT_NE(database, nullptr) << report;
    int packs = 0;
    for (const SO_ShopItem* item : Shop().ItemShopData().ShopItems) {
        const auto& prices = item->GetPurchasingItem()->Prices;
        ASSERT_FALSE(prices.empty()) << item->ItemName;
        EXPECT_FALSE(item->ItemDescription.empty()) << item->ItemName;
        // A pack is known by what the player sees: a first price in Shiny Pebbles together with
        // the pebble icon.
        if (prices[0].CurrencyID == Currency::ShinyPebbles && item->ItemIcon.path == "ui/pebble.svg") {
            ++packs;
        }
    }
    EXPECT_GE(packs, 2);
    // More items than packs means that at least one entry is something other than a pack.
    EXPECT_GT(Shop().ItemShopData().ShopItems.size(), std::size_t(packs));
    // Asserted first, because the next line reads the ID through this pointer. That line compares
    // addresses, so the shop must refer to the database's own sound and not to a second object
    // with the same ID.
    ASSERT_NE(Shop().SfxOnOpenUI(), nullptr);
    EXPECT_EQ(Shop().SfxOnOpenUI(), database->Sound(Shop().SfxOnOpenUI()->ID));
}

namespace {

// One mistake to make in the shop file, with the text the loader must report for it. The expected
// text may be just a part of the message.
struct BrokenShopCase {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenShopCase& c, std::ostream* os) {
    *os << c.name;
}

const BrokenShopCase BROKEN_SHOP_CASES[] = {
    {"unknown building",
     [](json& d) { d["BuildingShopData"]["GridShopItems"][0]["buildingData"] = "Castle"; },
     "shop.json: /BuildingShopData/GridShopItems/0/buildingData: unknown building variant ID 'Castle'"},
    {"a decoration among the buildings",
     [](json& d) {
         // Replaces the whole entry with a decoration entry that has its own fields, so that the
         // kind of item is the one thing wrong in this list.
         d["BuildingShopData"]["GridShopItems"][1] = {{"_itemType", "Decoration"},
                                                      {"decorationData", "Bench"}};
     },
     "shop.json: /BuildingShopData/GridShopItems/1/_itemType: expected \"Building\" in BuildingShopData, "
     "found "
     "\"Decoration\""},
    {"the same pond twice", [](json& d) { d["PondShopData"]["GridShopItems"][1]["pondTilesData"] = "clear"; },
     "shop.json: /PondShopData/GridShopItems/1/pondTilesData: duplicate shop entry 'clear'"},
    {"a building on sale without a limit", [](json& d) { d["ShopMilestoneData"]["MilestoneDatas"].erase(0); },
     "shop.json: /BuildingShopData/GridShopItems/0/buildingData: building 'Cafe' is on sale but has no entry "
     "in "
     "ShopMilestoneData"},
    {"a negative limit", [](json& d) { d["ShopMilestoneData"]["MilestoneDatas"][2]["Amount"] = -1; },
     "shop.json: /ShopMilestoneData/MilestoneDatas/2/Amount: a building limit must not be negative"},
    {"a free shop item",
     [](json& d) { d["ItemShopData"]["ShopItems"][0]["_itemData"]["Prices"] = json::array(); },
     "shop.json: /ItemShopData/ShopItems/0/_itemData/Prices: a shop item needs a price"},
    {"an unknown action",
     [](json& d) {
         d["ItemShopData"]["ShopItems"][0]["_purchasingAction"]["Type"] = "SO_PurchasingGoldAction";
     },
     "shop.json: /ItemShopData/ShopItems/0/_purchasingAction/Type: unknown purchasing action "
     "'SO_PurchasingGoldAction'"},
    {"a pack that pays nothing",
     [](json& d) {
         // A payout line is present but its amount is 0: a list that is not empty does not make a
         // pack valid.
         d["ItemShopData"]["ShopItems"][0]["_purchasingAction"]["ItemsPurchased"] =
             json::array({{{"CurrencyID", "Pebbles"}, {"Price", 0}}});
     },
     "shop.json: /ItemShopData/ShopItems/0/_purchasingAction/ItemsPurchased: a currency pack must pay out "
     "something"},
    {"an unknown item in a bundle",
     [](json& d) {
         // Looks for the first bundle instead of relying on its index, which is why the expected
         // text starts after the index. It returns after one edit, since spoiling a second bundle
         // would raise the error count to two.
         for (json& item : d["ItemShopData"]["ShopItems"]) {
             if (item["_purchasingAction"]["Type"] == "SO_PurchasingBackpackItemsAction") {
                 item["_purchasingAction"]["ItemsPurchased"][0]["ItemData"] = "Gold";
                 return;
             }
         }
     },
     "/_purchasingAction/ItemsPurchased/0/ItemData: unknown item ID 'Gold'"},
    {"a misspelt field", [](json& d) { d["ItemShopData"]["ShopItems"][0]["ItemDescripton"] = "typo"; },
     "shop.json: /ItemShopData/ShopItems/0/ItemDescripton: unknown field"},
    {"a missing list", [](json& d) { d.erase("DecorationShopData"); },
     "shop.json: /DecorationShopData: missing field"},
};

struct BrokenShop : ::testing::TestWithParam<BrokenShopCase> {};

}  // namespace

// The count matters as much as the message. 'Castle', for example, has no limit entry either, and
// a loader that went on checking the unresolved building would report it twice.
TEST_P(BrokenShop, StopsLoadingAndNamesTheEntry) {
    ShopContentCopy copy;
    copy.EditShop(GetParam().breakIt);
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_TRUE(errors.Contains(GetParam().expected)) << errors.Report();
    EXPECT_EQ(errors.Count(), 1u) << errors.Report();
}

INSTANTIATE_TEST_SUITE_P(OneProblemEach, BrokenShop, ::testing::ValuesIn(BROKEN_SHOP_CASES),
                         CaseNames::ByName());

// The shipped shop sells every decoration, so emptying a variant ID in the catalogue also leaves a
// shop entry without its target. Just the cause may be reported, in the file where it lies.
TEST(BrokenShopReferences, AProblemInTheCatalogueIsNotReportedAgainByTheShop) {
    ShopContentCopy copy;
    copy.Edit("decorations.json", [](json& doc) { doc["Decorations"][0]["VariantID"] = ""; });
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_EQ(errors.Count(), 1u) << errors.Report();
    EXPECT_TRUE(errors.Contains("decorations.json: /Decorations/0/VariantID: empty variant ID"))
        << errors.Report();
}
