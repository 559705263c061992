/*
 * Fills one recipe row and returns it to its free state for reuse. A setter whose widget was not
 * given does nothing, so a row built without some parts still works. The active flag is what marks
 * the row as taken when the tab looks for a free one.
 */
#include "buildings/CraftingSlotUI.h"

#include "core/TextFormat.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"

namespace Mirewick::World {

void CraftingSlotUI::ClearElement() {
    SetActive(false);
    // Without this the hidden row would keep the callback of the recipe it last showed.
    _action.Leave();
    SetLock(true);
    Object().SetName(FREE_SLOT_NAME);
}

void CraftingSlotUI::SetActive(bool state) {
    isActive = state;
    Object().SetActive(state);
}

void CraftingSlotUI::SetItemID(const std::string& itemID) {
    Object().SetName(SLOT_NAME_PREFIX + itemID);
}

void CraftingSlotUI::SetTitle(const std::string& title) {
    if (_txtItemName) {
        _txtItemName->SetText(title);
    }
}

void CraftingSlotUI::SetIcon(const Engine::Sprite& icon) {
    if (_imgItemIcon) {
        _imgItemIcon->SetSprite(icon);
    }
}

void CraftingSlotUI::SetButtonAction(std::function<void()> action) {
    if (_btn) {
        // Assigning over the old subscription replaces it, so a row holds one action at a time.
        _action = _btn->OnClick.Subscribe(std::move(action));
    }
}

// Despite the name, true makes the row pressable and false locks it.
void CraftingSlotUI::SetLock(bool interactable) {
    if (_btn) {
        _btn->SetInteractable(interactable);
    }
}

void CraftingSlotUI::SetTimer(float seconds) {
    if (_txtTimer) {
        _txtTimer->SetText(TextFormat::TwoUnitDuration(seconds, false));
    }
}

void CraftingSlotUI::SetPrice(int price) {
    if (_price) {
        _price->SetTitle(std::to_string(price));
        _price->SetActive(true);
    }
}

void CraftingSlotUI::SetPriceIcon(const Engine::Sprite& icon) {
    if (_price) {
        _price->SetIcon(icon, false);
    }
}

}  // namespace Mirewick::World
