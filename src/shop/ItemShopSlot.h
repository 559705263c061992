#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {

class IPurchasingController;
class ListingObjUI;
class SO_ShopItem;

/// One item of the shop's item tab (a currency pack, a bundle): title, icon and price. Pressing
/// it opens the item's info panel, where the purchase is confirmed.
class ItemShopSlot : public Engine::Component {
public:
    /// The slot's object is named this followed by the item's name, spaces as underscores.
    static constexpr const char* SLOT_NAME_PREFIX = "ShopItem_";
    static constexpr Engine::Vec2 IconMinSize{70.425f, 45.0f};
    static constexpr Engine::Vec2 IconMaxSize{281.7f, 180.0f};

    /// The slot's authored pieces; any may be missing.
    struct Authored {
        Engine::UiText* itemTitleText = nullptr;
        Engine::UiImage* imgIcon = nullptr;
        Engine::UiButton* btnSelectToPurchase = nullptr;
        ListingObjUI* pebblesPriceTag = nullptr;
        ListingObjUI* shinnyPebblesPriceTag = nullptr;
    };

    ItemShopSlot() = default;
    explicit ItemShopSlot(const Authored& authored);

    const SO_ShopItem* ItemData() const { return _itemData; }

    void Initialize(const SO_ShopItem& item, IPurchasingController& controller);

private:
    Engine::UiText* _itemTitleText = nullptr;
    Engine::UiImage* _imgIcon = nullptr;
    Engine::UiButton* _btnSelectToPurchase = nullptr;
    ListingObjUI* _pebblesPriceTag = nullptr;
    ListingObjUI* _shinnyPebblesPriceTag = nullptr;
    const SO_ShopItem* _itemData = nullptr;

    Engine::Subscription _buttonAction;
};

}  // namespace Mirewick
