#pragma once

#include <string>

#include "buildings/FoodcartSavedTrade.h"
#include "engine/Channel.h"

namespace Mirewick::World {

class FoodcartTradeController;

/// Where food carts keep their trade: four values per cart in the save store under the cart's
/// unique ID — the level the offer was drawn at, the offer's index in that level's offers (-1
/// for none), its refresh date as date ticks and whether it was bought. Installed when the
/// scene is created, before any cart stands.
class PlayerFoodcartTradeSaveData {
public:
    static constexpr const char* INT_FOODCART_BUILDING_LEVEL_DATA_KEY_INDEXES =
        "Foodcart_Building_Level_Data_Key_ID:{0}";
    static constexpr const char* INT_FOODCART_TRADE_DATA_INDEX_KEY_INDEXES =
        "Foodcart_Trade_Data_Index_Key_ID:{0}";
    static constexpr const char* STR_REFRESH_ITEM_DATE_DATA_KEY_INDEXES =
        "Foodcart_Refresh_Item_Date_Data_Key_ID:{0}";
    static constexpr const char* INT_ITEM_SOLD_STATE_Data_KEY_INDEXES =
        "Foodcart_Item_Sold_State_Data_Key_ID:{0}";
    static constexpr int INT_TRUE_VALUE = 1;
    static constexpr int INT_FALSE_VALUE = 0;

    PlayerFoodcartTradeSaveData() = delete;

    static inline Engine::SingleHandler<void(const FoodcartTradeController&)> OnItemPurchased;
    static inline Engine::SingleHandler<void(const FoodcartTradeController&)> OnItemRefresh;
    static inline Engine::SingleHandler<FoodcartSavedTrade(const std::string&)> GetFoodcartSaveData;

    /// Installs the channels above and the cart's answers to its special effect.
    static void Initialize();
    static void Clear();

    static void Save(const FoodcartTradeController& controller);
    /// Missing values read as no offer; a refresh date that cannot be read is logged and read
    /// as long past, so the cart draws a fresh offer at once.
    static FoodcartSavedTrade Load(const std::string& uniqueID);

    static std::string Key(const char* pattern, const std::string& uniqueID);
};

}  // namespace Mirewick::World
