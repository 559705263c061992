/*
 * Stores each food cart's current offer as four preference entries and reads them back as a plain
 * FoodcartSavedTrade. Purchases and refreshes both lead to Save, while Load answers lookups by
 * building ID. The special effect can fetch the saved trade through one handler and pass an offer,
 * sold state and refresh time to the cart through another. Initialize connects all of this and
 * Clear disconnects it.
 */
#include "buildings/PlayerFoodcartTradeSaveData.h"

#include "buildings/BuildingFoodcart.h"
#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "buildings/FoodcartData.h"
#include "buildings/FoodcartTradeController.h"
#include "engine/Log.h"
#include "persistence/SaveKey.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick::World {

std::string PlayerFoodcartTradeSaveData::Key(const char* pattern, const std::string& uniqueID) {
    return SaveKey::Format(pattern, {std::string_view(uniqueID)});
}

void PlayerFoodcartTradeSaveData::Initialize() {
    OnItemPurchased = [](const FoodcartTradeController& c) { Save(c); };
    OnItemRefresh = [](const FoodcartTradeController& c) { Save(c); };
    // Load is installed twice, here for this class's own channel and below for the effect
    // action's, so both give the same answer for an ID.
    GetFoodcartSaveData = [](const std::string& id) { return Load(id); };
    BuildingUniqueFunctionEffectAction::GetFoodcartSaveData = [](const std::string& id) { return Load(id); };
    BuildingUniqueFunctionEffectAction::SetFoodcartController =
        [](IUniqueFunctionBuilding& building, const FoodcartData& data, const TradeItemData* savedItem,
           bool savedSoldState, std::int64_t savedRefreshTime) {
            // Only a food cart can take the trade data; for another building the error names its
            // ID and nothing is set.
            if (auto* cart = dynamic_cast<BuildingFoodcart*>(&building)) {
                cart->SetFoodcartController(data, savedItem, savedSoldState, savedRefreshTime);
            } else {
                Engine::Log::Error("A food-cart effect is set on a building that is not a food cart: " +
                                   building.BuildingUniqueID());
            }
        };
}

void PlayerFoodcartTradeSaveData::Clear() {
    OnItemPurchased = nullptr;
    OnItemRefresh = nullptr;
    GetFoodcartSaveData = nullptr;
    BuildingUniqueFunctionEffectAction::GetFoodcartSaveData = nullptr;
    BuildingUniqueFunctionEffectAction::SetFoodcartController = nullptr;
}

void PlayerFoodcartTradeSaveData::Save(const FoodcartTradeController& controller) {
    const std::string& id = controller.BuildingUniqueID();
    const FoodcartData* data = controller.GetFoodcartData();
    // A controller without cart data saves level 0, the same value Load falls back to when the
    // entry is missing.
    StaticJsonPrefs::SetInt(Key(INT_FOODCART_BUILDING_LEVEL_DATA_KEY_INDEXES, id),
                            data ? data->BuildingLevel : 0);
    StaticJsonPrefs::SetInt(Key(INT_FOODCART_TRADE_DATA_INDEX_KEY_INDEXES, id),
                            controller.GetCurrentTradeIndex());
    StaticJsonPrefs::SetString(Key(STR_REFRESH_ITEM_DATE_DATA_KEY_INDEXES, id),
                               SaveKey::TicksText(controller.RefreshTimeDate().Ticks()));
    StaticJsonPrefs::SetInt(Key(INT_ITEM_SOLD_STATE_Data_KEY_INDEXES, id),
                            controller.IsSold() ? INT_TRUE_VALUE : INT_FALSE_VALUE);
    // Flushed once, after all four entries are set, so that level, index, date and sold state go
    // out together.
    StaticJsonPrefs::SaveCachedData();
}

FoodcartSavedTrade PlayerFoodcartTradeSaveData::Load(const std::string& uniqueID) {
    FoodcartSavedTrade saved;
    saved.BuildingLevel =
        StaticJsonPrefs::GetInt(Key(INT_FOODCART_BUILDING_LEVEL_DATA_KEY_INDEXES, uniqueID), 0);
    // The fallback is -1 because 0 is a valid index, that of the first offer; a default of 0 would
    // turn a cart with no save into one holding that offer.
    saved.TradeDataIdx =
        StaticJsonPrefs::GetInt(Key(INT_FOODCART_TRADE_DATA_INDEX_KEY_INDEXES, uniqueID), -1);
    // Only an exact 1 counts as sold; a missing entry or another number, such as 2, reads as
    // unsold.
    saved.IsSold = StaticJsonPrefs::GetInt(Key(INT_ITEM_SOLD_STATE_Data_KEY_INDEXES, uniqueID),
                                           INT_FALSE_VALUE) == INT_TRUE_VALUE;
    const std::string date =
        StaticJsonPrefs::GetString(Key(STR_REFRESH_ITEM_DATE_DATA_KEY_INDEXES, uniqueID), "");
    if (!date.empty()) {
        // Unparsable text and negative ticks both leave RefreshDate at the struct's initial value,
        // with a warning. An empty or missing date does the same silently, since a cart that was
        // never saved is normal. The other three values are kept either way.
        if (auto ticks = SaveKey::ParseTicks(date); ticks && *ticks >= 0) {
            saved.RefreshDate = *ticks;
        } else {
            Engine::Log::Warning("Unreadable refresh date \"" + date + "\" of food cart " + uniqueID +
                                 "; it draws a new offer");
        }
    }
    return saved;
}

}  // namespace Mirewick::World
