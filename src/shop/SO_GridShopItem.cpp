/*
 * Builds shop entries for buildings, decorations and ponds, and answers every query by switching
 * on the entry's kind. The factories set the kind together with its one matching data pointer;
 * names, icons and base prices are then read through that pointer on each call. Pricing scales the
 * base prices by a multiple that depends on the kind, and selection passes the entry to the
 * controller.
 */
#include "shop/SO_GridShopItem.h"

#include <algorithm>
#include <limits>

#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondTilesData.h"
#include "shop/IPurchasingController.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace Mirewick {

namespace {

// Clamps to the 32-bit range instead of letting the narrowing cast change the value: 6,000,000,000
// becomes 2,147,483,647.
std::int32_t Saturate(std::int64_t value) {
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

SO_GridShopItem SO_GridShopItem::ForBuilding(const SO_BuildingGeneralData& data,
                                             Engine::Vec2Int iconPixelSize) {
    SO_GridShopItem item(GridItemType::Building);
    // Only the address is kept, so the catalogue data must outlive the item and its copies.
    item.buildingData = &data;
    item._iconPixelSize = iconPixelSize;
    return item;
}

SO_GridShopItem SO_GridShopItem::ForDecoration(const SO_DecorationGeneralData& data,
                                               Engine::Vec2Int iconPixelSize) {
    SO_GridShopItem item(GridItemType::Decoration);
    item.decorationData = &data;
    item._iconPixelSize = iconPixelSize;
    return item;
}

// No icon size is taken, because a pond's icon is already a complete sprite in its tile rules.
SO_GridShopItem SO_GridShopItem::ForPond(const SO_PondTilesData& data) {
    SO_GridShopItem item(GridItemType::Pond);
    item.pondTilesData = &data;
    return item;
}

// Gives an empty string when the data or its ID asset is missing, so callers need no null checks
// of their own.
std::string SO_GridShopItem::GetItemID() const {
    switch (_itemType) {
        case GridItemType::Pond:
            return pondTilesData && pondTilesData->PondID ? pondTilesData->PondID->VariantID : std::string();
        case GridItemType::Building:
            return buildingData && buildingData->VariantID ? buildingData->VariantID->ID : std::string();
        case GridItemType::Decoration:
            return decorationData && decorationData->VariantID ? decorationData->VariantID->ID
                                                               : std::string();
    }
    return {};
}

std::string SO_GridShopItem::GetItemName() const {
    switch (_itemType) {
        case GridItemType::Pond:
            return pondTilesData && pondTilesData->PondID ? pondTilesData->PondID->VariantName
                                                          : std::string();
        case GridItemType::Building:
            return buildingData && buildingData->VariantID ? buildingData->VariantID->BuildingName
                                                           : std::string();
        case GridItemType::Decoration:
            return decorationData && decorationData->VariantID ? decorationData->VariantID->DecorationName
                                                               : std::string();
    }
    return {};
}

Engine::Sprite SO_GridShopItem::ItemIcon() const {
    switch (_itemType) {
        case GridItemType::Pond:
            return pondTilesData ? pondTilesData->TilesRules.defaultSprite : Engine::Sprite();
        case GridItemType::Building:
            // The picture is paired with the authored pixel size here, which gives the slot's
            // fitter its proportions.
            return buildingData ? Engine::Sprite(buildingData->DefaultIcon(), _iconPixelSize)
                                : Engine::Sprite();
        case GridItemType::Decoration:
            return decorationData ? Engine::Sprite(decorationData->Icon, _iconPixelSize) : Engine::Sprite();
    }
    return {};
}

// The pointer leads into the catalogue data rather than to a copy; null means that the data for
// this kind is not set.
const std::vector<PaymentCurrency>* SO_GridShopItem::BasePrices() const {
    switch (_itemType) {
        case GridItemType::Pond:
            return pondTilesData ? &pondTilesData->Prices : nullptr;
        case GridItemType::Building:
            return buildingData ? &buildingData->DefaultPrices() : nullptr;
        case GridItemType::Decoration:
            return decorationData ? &decorationData->Prices : nullptr;
    }
    return nullptr;
}

// Without base data the result is empty, which differs from a count of 0, where each currency is
// still listed with a price of 0.
std::vector<PaymentCurrency> SO_GridShopItem::GetPurchasingPrice(int itemCount) const {
    std::vector<PaymentCurrency> price;
    const std::vector<PaymentCurrency>* base = BasePrices();
    if (base == nullptr) {
        return price;
    }
    // Negative counts are treated as 0, so a price never turns into a credit through the count.
    // The 64-bit type matters for the pond formula: 70,000 tiles give a multiple of 2,450,035,000,
    // beyond 32 bits.
    const std::int64_t n = std::max(itemCount, 0);
    // A pond's tiles cost 1, 2, … n times the base: the whole pond costs n(n+1)/2 times it.
    const std::int64_t multiple = _itemType == GridItemType::Pond ? n * (n + 1) / 2 : n;
    price.reserve(base->size());
    for (const PaymentCurrency& entry : *base) {
        // At a base of 10 and a count of 3, a building costs 10 × 3 = 30, while a pond costs 10 ×
        // 6 = 60. The product is formed in 64 bits and only then clamped.
        price.push_back({entry.CurrencyID, Saturate(std::int64_t(entry.Price) * multiple)});
    }
    return price;
}

void SO_GridShopItem::OnSelectedInShop(IPurchasingController& controller) const {
    controller.OnGridItemSelected(*this);
}

}  // namespace Mirewick
