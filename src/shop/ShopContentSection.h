#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "shop/SO_AbstactItemsPurchasingAction.h"
#include "shop/SO_GridShopItem.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/SO_ShopData.h"
#include "shop/SO_ShopItem.h"
#include "shop/SO_ShopMilestoneData.h"

namespace Mirewick {

class SO_ID;

/// "shop.json": what the shop and the pond panel sell, and the building limits of a new town.
///
///     { "ShopMilestoneData": { "MilestoneDatas": [ { "BuildingID": "Cafe", "Amount": 1,
///                                                    "IsUnlocked": true } ] },
///       "BuildingShopData":   { "GridShopItems": [ { "_itemType": "Building", "buildingData": "Cafe" } ] },
///       "DecorationShopData": { "GridShopItems": [ { "_itemType": "Decoration", "decorationData": "Bench" }
///       ] }, "PondShopData":       { "GridShopItems": [ { "_itemType": "Pond", "pondTilesData": "clear" } ]
///       }, "ItemShopData": { "ShopItems": [ { "ItemName": "Pebble Pouch", "ItemIcon": "ui/pebble.svg",
///                                          "ItemDescription": "…", "_itemData": { "Prices": [...] },
///                                          "_purchasingAction": { "Type": "SO_PurchasingPebblesAction",
///                                                                 "ItemsPurchased": [...] } } ] },
///       "Sounds": { "_sfxOnGridItemSelectedFromShop": "…", "_sfxOnItemPurchase": "…",
///                   "_sfxOnOpenUI": "…", "_sfxOnCloseUI": "…" } }
///
/// Grid items name a building, decoration or pond variant by ID; each list holds only its own
/// kind, once per variant, in the order the player sees. Every building the shop sells needs a
/// limit entry, or it could never be bought. A purchasing action is either
/// `SO_PurchasingPebblesAction` (`ItemsPurchased`: currency amounts paid into the wallet) or
/// `SO_PurchasingBackpackItemsAction` (`ItemsPurchased`: `{ "ItemData", "Amount" }` lines added
/// to the backpack). Item icons are 96 × 96 pictures.
class ShopContentSection : public ContentSection {
public:
    static constexpr const char* PEBBLES_ACTION = "SO_PurchasingPebblesAction";
    static constexpr const char* BACKPACK_ACTION = "SO_PurchasingBackpackItemsAction";

    std::string FileName() const override { return "shop.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    const SO_ShopData& BuildingShopData() const { return _buildingShopData; }
    const SO_ShopData& DecorationShopData() const { return _decorationShopData; }
    const SO_ShopData& ItemShopData() const { return _itemShopData; }
    /// The pond panel's list; the builder also values ponds with it.
    const SO_ShopData& PondShopData() const { return _pondShopData; }
    const SO_ShopMilestoneData& ShopMilestoneData() const { return _milestoneData; }

    const SO_ID* SfxOnGridItemSelectedFromShop() const { return _sfxOnGridItemSelectedFromShop; }
    const SO_ID* SfxOnItemPurchase() const { return _sfxOnItemPurchase; }
    const SO_ID* SfxOnOpenUI() const { return _sfxOnOpenUI; }
    const SO_ID* SfxOnCloseUI() const { return _sfxOnCloseUI; }

private:
    void LoadGridItems(const ContentNode& root, const std::string& key, SO_GridShopItem::GridItemType kind,
                       SO_ShopData& into, ContentLoadContext& context);
    void LoadShopItems(const ContentNode& root, ContentLoadContext& context);
    const SO_AbstactItemsPurchasingAction* LoadAction(const ContentNode& node, ContentLoadContext& context);
    void LoadMilestoneData(const ContentNode& root, ContentLoadContext& context);

    std::vector<std::unique_ptr<SO_GridShopItem>> _gridItems;
    /// Where each building on sale is named, for problems found after the lists are read.
    std::vector<std::string> _buildingEntryPaths;
    std::vector<std::unique_ptr<SO_ShopItem>> _shopItems;
    std::vector<std::unique_ptr<SO_PurchaseItemData>> _prices;
    std::vector<std::unique_ptr<SO_AbstactItemsPurchasingAction>> _actions;

    SO_ShopData _buildingShopData;
    SO_ShopData _decorationShopData;
    SO_ShopData _itemShopData;
    SO_ShopData _pondShopData;
    SO_ShopMilestoneData _milestoneData;

    const SO_ID* _sfxOnGridItemSelectedFromShop = nullptr;
    const SO_ID* _sfxOnItemPurchase = nullptr;
    const SO_ID* _sfxOnOpenUI = nullptr;
    const SO_ID* _sfxOnCloseUI = nullptr;
};

}  // namespace Mirewick
