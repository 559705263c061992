#pragma once

namespace Mirewick {

class SO_GridShopItem;
class SO_ShopItem;

/// Whoever sells what a shop slot shows: the shop for buildings, decorations and items, the
/// landscaping panel for ponds. A slot only knows its item; the item tells the controller which
/// of the two kinds it is.
class IPurchasingController {
public:
    virtual ~IPurchasingController() = default;
    virtual void OnGridItemSelected(const SO_GridShopItem& shopItem) = 0;
    virtual void OnItemSelected(const SO_ShopItem& shopItem) = 0;
};

}  // namespace Mirewick
