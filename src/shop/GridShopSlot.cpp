/*
 * Drives one card of the shop grid: ties it to an item and switches it between on sale, locked
 * behind a goal, and at its limit. Initialize has to come first, since the name and the price are
 * read from the item it stores. One press handler serves all three states, with `_locked` deciding
 * whether a press goes to the item or is answered with a message. Each widget may be null, and the
 * work for a missing one is skipped.
 */
#include "shop/GridShopSlot.h"

#include <limits>

#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"
#include "core/Tr.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "shop/IPurchasingController.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_GridShopItem.h"
#include "ui/StaticImageSpriteFitter.h"

namespace Mirewick {

GridShopSlot::GridShopSlot(const Authored& authored)
    : _imgIcon(authored.imgIcon),
      _btn(authored.btn),
      _pebblesPriceTag(authored.pebblesPriceTag),
      _shinnyPebblesPriceTag(authored.shinnyPebblesPriceTag),
      _txtBuildLeftAmount(authored.txtBuildLeftAmount),
      _txtBuildingName(authored.txtBuildingName),
      _priceParent(authored.priceParent),
      _lockedGO(authored.lockedGO),
      _maxAmountGO(authored.maxAmountGO) {}

void GridShopSlot::Initialize(const SO_GridShopItem& item, IPurchasingController& controller) {
    // Only addresses are kept, here and in the press handler, so the item and the controller have
    // to outlive their use by the card.
    _item = &item;
    // Named after what it sells, so input scripts can press the card for one variant.
    Object().SetName(SLOT_NAME_PREFIX + item.GetItemID());
    if (_imgIcon) {
        _imgIcon->SetSprite(item.ItemIcon());
        StaticImageSpriteFitter::FitImageSprite(IconMinSize, IconMaxSize, *_imgIcon);
    }
    if (_btn) {
        const SO_GridShopItem* selected = &item;
        IPurchasingController* target = &controller;
        _buttonAction = _btn->OnClick.Subscribe([this, selected, target] {
            if (_locked) {
                const Engine::Input* input = GetScene().Service<Engine::Input>();
                Engine::Vec2 at = input ? input->PointerPosition() : Engine::Vec2{};
                // Across the middle of the screen at the tap's height: the goal's name is wider
                // than a card and would run off a card at the edge.
                if (const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>()) {
                    // Only x is replaced: on a screen 1920 wide, a tap at (1700, 300) puts the
                    // message at (960, 300).
                    at.x = ui->ScreenSize().x * 0.5f;
                }
                StaticEventsManager::ShowingFloatingText.Invoke(LockedMessage(selected->GetItemID()), at,
                                                                FloatingTextObj::Position_State::Screen,
                                                                FloatingTextObj::Text_State::Invalid);
                // Leaves before the item hears of the press, so a locked card starts no purchase.
                return;
            }
            selected->OnSelectedInShop(*target);
        });
    }
}

void GridShopSlot::SetShowInList(bool state) {
    // A card that is not to be offered is not hidden; it takes the limit's look and moves to the
    // end.
    if (!state) {
        SetMaxAmount();
        return;
    }
    // From here on, what SetLocked and SetMaxAmount changed is undone, except the card's place in
    // the list: it stays at the end until something else reorders the cards.
    _locked = false;
    if (_btn) {
        _btn->SetInteractable(true);
    }
    if (_priceParent) {
        _priceParent->SetActive(true);
    }
    if (_lockedGO) {
        _lockedGO->SetActive(false);
    }
    ShowMaxAmountBadge(false);
    ShowName();
    // Activating the price's parent is not enough, because HidePrice also switches off each tag;
    // this turns the needed ones on again.
    ShowPrice(1);
}

void GridShopSlot::SetMaxAmount() {
    _locked = false;
    if (_btn) {
        _btn->SetInteractable(false);
    }
    if (_lockedGO) {
        _lockedGO->SetActive(false);
    }
    HidePrice();
    // The card keeps saying which building it is; the limit has its own badge in the price's
    // place. A card without the badge says it with its name, as nothing else would.
    if (_maxAmountGO) {
        ShowName();
        ShowMaxAmountBadge(true);
    } else if (_txtBuildingName) {
        // This overwrites the building's name, so the other states have to call ShowName to bring
        // it back.
        _txtBuildingName->SetText(Tr(MAX_AMOUNT_MSG));
        _txtBuildingName->SetVisible(true);
    }
    MoveToEndOfList();
}

void GridShopSlot::SetLocked() {
    MoveToEndOfList();
    // The card still takes the press, to say why nothing is bought.
    _locked = true;
    if (_btn) {
        // SetMaxAmount may have left the button disabled, and the goal message is given only from
        // its press handler.
        _btn->SetInteractable(true);
    }
    if (_lockedGO) {
        _lockedGO->SetActive(true);
    }
    // The card names what the goal will bring, not the limit it starts with.
    ShowMaxAmountBadge(false);
    ShowName();
    HidePrice();
}

void GridShopSlot::SetBuildingLeftAmount(int left) {
    if (_txtBuildLeftAmount == nullptr) {
        return;
    }
    _txtBuildLeftAmount->SetText(Tr(LEFT_AMOUNT_STR) + std::to_string(left));
    // At 0 or below the text is still updated but stays hidden, so the card never shows that none
    // are left.
    _txtBuildLeftAmount->SetVisible(left > 0);
}

void GridShopSlot::UpdatePrice(int amount) {
    ShowPrice(amount);
}

std::string GridShopSlot::LockedMessage(const std::string& itemID) {
    using Milestones = StaticMilestoneManager;
    // Both milestone hooks may be unset and are tested before the call. An unset hook, a negative
    // index or an empty name all end in the plain locked text.
    const int index = Milestones::GetMilestoneLevelUnlockedBuilding
                          ? Milestones::GetMilestoneLevelUnlockedBuilding(itemID)
                          : -1;
    const std::string name =
        index >= 0 && Milestones::GetMilestoneName ? Milestones::GetMilestoneName(index) : "";
    if (name.empty()) {
        return Tr(LOCKED_MSG);
    }
    // Goals are indexed from 0 but numbered from 1 for the player: index 4 reads as goal 5.
    return TrFormat(LOCKED_BY_GOAL_MSG, {std::to_string(index + 1), Tr(name)});
}

bool GridShopSlot::IsPurchasable() const {
    // The button alone cannot tell, since a locked card keeps it enabled to answer the press.
    return _btn != nullptr && !_locked && _btn->IsInteractableSelf();
}

void GridShopSlot::ShowPrice(int amount) {
    if (_item != nullptr) {
        // The item turns the amount into a list of prices, which goes to the overload that fills
        // the tags. Before Initialize there is no item and nothing changes.
        UpdatePrice(_item->GetPurchasingPrice(amount));
    }
}

void GridShopSlot::UpdatePrice(const std::vector<PaymentCurrency>& price) {
    // Tags are only switched on here; switching them off is left to HidePrice. An entry in a
    // currency other than these two is passed over.
    for (const PaymentCurrency& entry : price) {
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

void GridShopSlot::HidePrice() {
    if (_pebblesPriceTag) {
        _pebblesPriceTag->SetActive(false);
    }
    if (_shinnyPebblesPriceTag) {
        _shinnyPebblesPriceTag->SetActive(false);
    }
    if (_priceParent) {
        _priceParent->SetActive(false);
    }
}

void GridShopSlot::ShowName() {
    if (_txtBuildingName) {
        // A card without an item yet shows an empty name.
        _txtBuildingName->SetText(_item ? Tr(_item->GetItemName()) : std::string());
        _txtBuildingName->SetVisible(true);
    }
}

void GridShopSlot::ShowMaxAmountBadge(bool shown) {
    if (_maxAmountGO) {
        _maxAmountGO->SetActive(shown);
    }
}

void GridShopSlot::MoveToEndOfList() {
    // Asks for the highest index instead of counting siblings, and relies on SetSiblingIndex
    // taking an index past the end as the last place. Cards sent there one after another then
    // stand in the order of the calls.
    Object().SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace Mirewick
