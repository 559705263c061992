#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "persistence/PaymentCurrency.h"
#include "shop/IPurchasingItem.h"

namespace Mirewick {

class SO_BuildingGeneralData;
class SO_DecorationGeneralData;
class SO_PondTilesData;

/// A shop entry for something placed on the grid before it is paid for: a building, a decoration
/// or a pond. Only the data matching the entry's kind is set; the name, icon and price come from
/// that data, so the shop never repeats what the catalogues already say.
///
/// Buildings and decorations cost their base price per copy. A pond is priced as a whole: its
/// k-th tile costs k times the base, so a pond of n tiles costs base × n(n+1)/2. Prices that
/// would not fit the wallet's numbers stop at the largest one, never wrapping round to a gift.
class SO_GridShopItem : public IPurchasingItem {
public:
    enum class GridItemType : std::int32_t {
        Pond = 0,
        Building = 1,
        Decoration = 2,
    };

    /// `iconPixelSize` is the authored size of the icon picture (its proportions matter when
    /// the slot fits it).
    static SO_GridShopItem ForBuilding(const SO_BuildingGeneralData& data, Engine::Vec2Int iconPixelSize);
    static SO_GridShopItem ForDecoration(const SO_DecorationGeneralData& data, Engine::Vec2Int iconPixelSize);
    static SO_GridShopItem ForPond(const SO_PondTilesData& data);

    GridItemType ItemType() const { return _itemType; }

    /// The variant ID of the building, decoration or pond.
    std::string GetItemID() const;
    std::string GetItemName() const;
    Engine::Sprite ItemIcon() const;
    /// The price of `itemCount` copies (of a pond of `itemCount` tiles), one entry per base
    /// price entry in the same currencies; 0 for a count of 0 or less.
    std::vector<PaymentCurrency> GetPurchasingPrice(int itemCount) const;

    void OnSelectedInShop(IPurchasingController& controller) const override;

    const SO_BuildingGeneralData* buildingData = nullptr;
    const SO_PondTilesData* pondTilesData = nullptr;
    const SO_DecorationGeneralData* decorationData = nullptr;

private:
    explicit SO_GridShopItem(GridItemType type) : _itemType(type) {}

    const std::vector<PaymentCurrency>* BasePrices() const;

    GridItemType _itemType;
    Engine::Vec2Int _iconPixelSize{128, 128};
};

}  // namespace Mirewick
