/*
 * Collects economy figures from the player's world record and the key-value save store into local
 * JSON values, then writes them into the summary in one go at the end. Buildings supply the IDs
 * under which the store is queried: the unique ID for what belongs to one building, the variant ID
 * for what its whole kind shares.
 */
#include "app/EconomySummary.h"

#include <nlohmann/json.hpp>

#include "buildings/PlayerBankDepositSaveData.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"
#include "buildings/UpgradeBuildingMilestoneData.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

void EconomySummary::Add(nlohmann::json& summary, const PlayerDataManager* playerData) {
    // Explicit empty objects and arrays: without player data the summary still carries these
    // fields as {} or [], where a default JSON value would print null.
    nlohmann::json levels = nlohmann::json::object();
    nlohmann::json caps = nlohmann::json::object();
    nlohmann::json crafting = nlohmann::json::array();
    nlohmann::json deposits = nlohmann::json::array();
    nlohmann::json offers = nlohmann::json::array();
    if (const PlayerWorldData* world = playerData ? playerData->WorldData() : nullptr) {
        for (const auto& b : world->AllBuildings) {
            if (b->IsDeleted) {
                continue;
            }
            // Indexing a new variant creates a null, which `push_back` turns into an array. Two
            // buildings of one variant at levels 1 and 3 give [1,3].
            levels[b->BuildingVariantID].push_back(b->LevelBuilding);
            const std::int32_t deposit = StaticJsonPrefs::GetInt(
                World::PlayerBankDepositSaveData::TotalProfitKey(b->BuildingUniqueID), 0);
            if (deposit > 0) {
                // Each inner pair starts with a string, so the braces build an object. Two
                // buildings of one variant get separate entries.
                deposits.push_back({{"building", b->BuildingVariantID}, {"payBack", deposit}});
            }
            using Cart = World::PlayerFoodcartTradeSaveData;
            // The key is tested before loading, so a building with no saved trade adds no offer.
            if (StaticJsonPrefs::HasKey(
                    Cart::Key(Cart::INT_FOODCART_TRADE_DATA_INDEX_KEY_INDEXES, b->BuildingUniqueID))) {
                const FoodcartSavedTrade trade = Cart::Load(b->BuildingUniqueID);
                offers.push_back({{"building", b->BuildingVariantID},
                                  {"offer", trade.TradeDataIdx},
                                  {"sold", trade.IsSold}});
            }
            if (!b->LastCraftingItem.empty()) {
                crafting.push_back({{"building", b->BuildingVariantID},
                                    {"item", b->LastCraftingItem},
                                    {"amount", b->LastCraftingItemAmount}});
            }
            const std::string key = UpgradeBuildingMilestoneData::Key(b->BuildingVariantID);
            // The cap is kept per variant, so further buildings of that variant just write the
            // same value again. With nothing saved, the initial level stands in.
            caps[b->BuildingVariantID] =
                StaticJsonPrefs::GetInt(key, UpgradeBuildingMilestoneData::INITIALIZE_BUILDING_LEVEL);
        }
    }
    int regionsBought = 0;
    if (const PlayerWorldData* world = playerData ? playerData->WorldData() : nullptr) {
        for (const auto& region : world->MapDatas) {
            // The conditional covers the whole `&&` chain: with four unlocked regions, one of them
            // a default, the count is 3. Null entries add 0.
            regionsBought += region && region->IsUnlocked && !region->IsDefaultExpand ? 1 : 0;
        }
    }
    summary["buildingLevels"] = levels;
    summary["landRegionsBought"] = regionsBought;
    summary["upgradeCaps"] = caps;
    summary["craftingBatches"] = crafting;
    summary["bankDeposits"] = deposits;
    summary["foodcartOffers"] = offers;
}

}  // namespace Mirewick
