/*
 * Fills one shop card from an item and wires its button. Initialize copies the name, icon and
 * prices into whichever authored widgets exist, then subscribes a press that goes to the item,
 * which picks the matching operation on the controller.
 */
#include "shop/ItemShopSlot.h"

#include <cctype>
#include <string>

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "shop/IPurchasingController.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/SO_ShopItem.h"
#include "ui/StaticImageSpriteFitter.h"

namespace Mirewick {

ItemShopSlot::ItemShopSlot(const Authored& authored)
    : _itemTitleText(authored.itemTitleText),
      _imgIcon(authored.imgIcon),
      _btnSelectToPurchase(authored.btnSelectToPurchase),
      _pebblesPriceTag(authored.pebblesPriceTag),
      _shinnyPebblesPriceTag(authored.shinnyPebblesPriceTag) {}

void ItemShopSlot::Initialize(const SO_ShopItem& item, IPurchasingController& controller) {
    _itemData = &item;
    // Spaces become underscores, letters and digits stay, and other characters are dropped: "Big
    // Pack (50)!" gives "ShopItem_Big_Pack_50".
    std::string name = SLOT_NAME_PREFIX;
    for (char c : item.ItemName) {
        if (c == ' ') {
            name += '_';
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    // Named after what it sells, so input scripts can press the card for one item.
    Object().SetName(name);
    if (_itemTitleText) {
        _itemTitleText->SetText(Tr(item.ItemName));
    }
    if (_imgIcon) {
        _imgIcon->SetSprite(item.ItemIcon);
        StaticImageSpriteFitter::FitImageSprite(IconMinSize, IconMaxSize, *_imgIcon);
    }
    if (const SO_PurchaseItemData* price = item.GetPurchasingItem()) {
        // If a currency is listed twice, the later entry's amount stays on the tag; an entry in a
        // third currency is skipped.
        for (const PaymentCurrency& entry : price->Prices) {
            ListingObjUI* tag = nullptr;
            if (entry.CurrencyID == PaymentCurrency::Currency_ID::ShinyPebbles) {
                tag = _shinnyPebblesPriceTag;
            } else if (entry.CurrencyID == PaymentCurrency::Currency_ID::Pebbles) {
                tag = _pebblesPriceTag;
            }
            if (tag) {
                tag->SetTitle(std::to_string(entry.Price));
                tag->SetActive(true);
            }
        }
    }
    if (_btnSelectToPurchase) {
        // The listener keeps plain pointers, so the item and the controller must outlive the
        // subscription held in _buttonAction.
        const SO_ShopItem* selected = &item;
        IPurchasingController* target = &controller;
        _buttonAction = _btnSelectToPurchase->OnClick.Subscribe(
            [selected, target] { selected->OnSelectedInShop(*target); });
    }
}

}  // namespace Mirewick
