/*
 * Shows, fills and resets one reusable list entry, tolerating missing widgets. Button listeners
 * pile up in _buttonActions until ClearElement drops them together.
 */
#include "shop/ListingObjUI.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

void ListingObjUI::SetActive(bool state) {
    // ListingPoolUI reads this flag to find a free entry, so hiding the object directly, without
    // this call, would leave the entry counted as in use.
    isActive = state;
    Object().SetActive(state);
}

void ListingObjUI::SetTitle(const std::string& txt) {
    if (_txtTitle) {
        _txtTitle->SetText(txt);
    }
}

void ListingObjUI::SetIcon(const Engine::Sprite& sprite, bool setNative) {
    if (_imgIcon == nullptr) {
        return;
    }
    _imgIcon->SetSprite(sprite);
    if (setNative) {
        _imgIcon->SetNativeSize();
    }
}

void ListingObjUI::SetButtonAction(std::function<void()> onClickAction) {
    if (_btn) {
        _buttonActions.push_back(_btn->OnClick.Subscribe(std::move(onClickAction)));
    }
}

void ListingObjUI::SetLock() {
    if (_btn) {
        _btn->SetInteractable(false);
    }
}

void ListingObjUI::ShowIconState(bool state) {
    if (_imgIcon) {
        _imgIcon->SetVisible(state);
    }
}

// Hiding the entry also makes it free for the pool, so the icon, listeners and button are restored
// here for its next user.
void ListingObjUI::ClearElement() {
    SetActive(false);
    ShowIconState(true);
    if (_btn) {
        _buttonActions.clear();
        _btn->SetInteractable(true);
    }
}

void ListingObjUI::ShowPrices(const std::vector<PaymentCurrency>& payments, ListingObjUI* pebblesTag,
                             ListingObjUI* shinyPebblesTag) {
    for (const PaymentCurrency& payment : payments) {
        // Any currency other than Pebbles lands on the second tag.
        ListingObjUI* tag =
            payment.CurrencyID == PaymentCurrency::Currency_ID::Pebbles ? pebblesTag : shinyPebblesTag;
        if (tag) {
            tag->SetTitle(std::to_string(payment.Price));
            tag->SetActive(true);
        }
    }
}

}  // namespace Mirewick
