/*
 * Handles one place on the mat: a tap selects it through the callbacks given to `Initialization`,
 * and `SetItem` and `DefaultSetUp` fill and empty it. `itemData` is what the place holds, and
 * `GetItemDataID` reports it as an ID for the confirmed list.
 */
#include "guests/GuestItemPlacementObj.h"

#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "persistence/SO_PlayerItemData.h"

void GuestItemPlacementObj::Initialization(std::function<void(int)> onClicked, int itemPlacementIndex,
                                           std::function<void()> onRemovePreviousHighlight) {
    Object().SetName(NAME_PREFIX + std::to_string(itemPlacementIndex));
    if (_btnObjChoose != nullptr) {
        _click = _btnObjChoose->OnClick.Subscribe([this, onClicked = std::move(onClicked), itemPlacementIndex,
                                                   remove = std::move(onRemovePreviousHighlight)] {
            // The old highlight goes first: tapping the same place twice would otherwise clear the
            // ring just lit.
            if (remove) {
                remove();
            }
            SetHighlightUIState(true);
            if (onClicked) {
                onClicked(itemPlacementIndex);
            }
        });
    }
    // A reused slot may still show its last picture, since `OnDisable` drops the item but not the
    // image.
    if (_imgItem != nullptr) {
        _imgItem->SetVisible(false);
    }
}

void GuestItemPlacementObj::SetItem(const Mirewick::SO_PlayerItemData* item) {
    // Null keeps the current item; emptying the place is left to `DefaultSetUp`.
    if (item == nullptr) {
        return;
    }
    itemData = item;
    if (_imgItem != nullptr) {
        _imgItem->SetSprite(Engine::Sprite(item->ItemIcon, {int(imageSize.x), int(imageSize.y)}));
        _imgItem->SetVisible(true);
    }
}

void GuestItemPlacementObj::DefaultSetUp() {
    itemData = nullptr;
    if (_imgItem != nullptr) {
        _imgItem->SetVisible(false);
    }
}

std::string GuestItemPlacementObj::GetItemDataID() const {
    return itemData ? itemData->Item_ID : std::string();
}

void GuestItemPlacementObj::SetHighlightUIState(bool state) {
    if (_highlightGO != nullptr) {
        _highlightGO->SetActive(state);
    }
}

bool GuestItemPlacementObj::IsHighlighted() const {
    return _highlightGO != nullptr && _highlightGO->IsActiveSelf();
}

void GuestItemPlacementObj::OnDisable() {
    itemData = nullptr;
}
