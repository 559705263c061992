/*
 * Fills one pooled slot of the item chooser and handles its tap. `SetUpItemChoice` binds an item,
 * its count and a callback; `RefreshItemAmount` later rereads the count, and `Reset` unbinds the
 * slot for its next use. `currentItemData` links them: while it is null, taps and refreshes do
 * nothing.
 */
#include "guests/GuestItemChoiceObj.h"

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerItemTransmissionData.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"

using Mirewick::World::StaticPlayerBackpack;

void GuestItemChoiceObj::SetUpItemChoice(const Mirewick::SO_PlayerItemData* itemData, int itemCount,
                                         std::function<void(const Mirewick::SO_PlayerItemData*)> onClicked) {
    currentItemData = itemData;
    if (itemData == nullptr) {
        return;
    }
    Object().SetName(NAME_PREFIX + itemData->Item_ID);
    if (_imgItem != nullptr) {
        _imgItem->SetSprite(Engine::Sprite(itemData->ItemIcon, {int(itemImageSize.x), int(itemImageSize.y)}));
        _imgItem->SetVisible(true);
    }
    ShowAmount(itemCount);
    if (_btnChooseItem != nullptr) {
        _click = _btnChooseItem->OnClick.Subscribe([this, onClicked = std::move(onClicked)] {
            // The item is read from the member at tap time. The backpack has to give up one item
            // before the callback runs, so a failed decrease puts nothing on the mat.
            if (currentItemData != nullptr && StaticPlayerBackpack::IsValidDecrease({currentItemData, 1}) &&
                onClicked) {
                onClicked(currentItemData);
            }
        });
    }
}

void GuestItemChoiceObj::ShowAmount(int amount) {
    if (_txtItemAmount != nullptr) {
        _txtItemAmount->SetText(Mirewick::Tr(ITEM_AMOUNT_STR) + std::to_string(amount));
    }
}

void GuestItemChoiceObj::RefreshItemAmount() {
    if (currentItemData == nullptr || !StaticPlayerBackpack::GetPlayerItemByID) {
        return;
    }
    const Mirewick::PlayerItemTransmissionData* line =
        StaticPlayerBackpack::GetPlayerItemByID(currentItemData->Item_ID);
    // No backpack entry for the item means none are left, shown as 0.
    ShowAmount(line ? line->Amount : 0);
}

void GuestItemChoiceObj::Reset() {
    // Leaving the click first keeps a freed slot from calling its old owner.
    _click.Leave();
    currentItemData = nullptr;
    Object().SetName(FREE_NAME);
    if (_imgItem != nullptr) {
        _imgItem->SetSprite(Engine::Sprite());
    }
}
