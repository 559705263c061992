/*
 * Runs the pond list and the two painting sessions behind it, drawing and removing. A press on a
 * slot or on the removal button closes the list, turns editing mode on and installs callbacks on
 * the drawing surface through `LandscapingBuilderEvents`; control then comes back cell by cell and
 * button by button, until a finishing callback reopens the list. The batch itself lives in
 * `MapObjectBuilder`, so prices are worked out afresh from its tile count and the owned count
 * instead of being stored here. `currentItem` names the variant being drawn and has to be set
 * before a cell arrives.
 */
#include "ponds/LandscapingManager.h"

#include <algorithm>

#include "core/LandscapingBuilderEvents.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/Tr.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "persistence/PlayerWallet.h"
#include "ponds/SO_PondID.h"
#include "shop/GridShopSlot.h"
#include "shop/SO_GridShopItem.h"
#include "shop/SO_ShopData.h"
#include "world/IBaseGround.h"
#include "world/MapObjectBuilder.h"

namespace Mirewick::World {

namespace {

using Hooks = LandscapingBuilderEvents;

/// Calls a drawing-surface hook when the surface has installed it.
template <class Hook, class... Args>
void CallHook(const Hook& hook, Args&&... args) {
    // A hook that is not installed is skipped silently, so a session opened before the surface has
    // run its `Initialize` gets no callbacks and logs nothing.
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

void ShowFloatingText(const std::string& text, Engine::Vec2 position, FloatingTextObj::Position_State where,
                      FloatingTextObj::Text_State state) {
    StaticEventsManager::ShowingFloatingText.Invoke(text, position, where, state);
}

}  // namespace

// The template and the callbacks are moved out of the by-value argument. Widgets, builder and shop
// data stay plain pointers, so they have to outlive this component.
LandscapingManager::LandscapingManager(Authored authored)
    : _ui(authored.ui),
      _animationPanel(std::move(authored.animationPanel)),
      _openLandscapingButton(authored.openLandscapingButton),
      _closeLandscapingButton(authored.closeLandscapingButton),
      _deletTileButton(authored.deletTileButton),
      _shopSlotTemplate(std::move(authored.shopSlotTemplate)),
      _shopSlotParent(authored.shopSlotParent),
      _objectBuilder(authored.objectBuilder),
      _pondsShopData(authored.pondsShopData),
      _sfxOnOpenUI(authored.sfxOnOpenUI),
      _sfxOnCloseUI(authored.sfxOnCloseUI),
      _sfxOnItemSelected(authored.sfxOnItemSelected),
      _onBuildPondTutorialFinished(std::move(authored.onBuildPondTutorialFinished)) {}

// Wires the three list buttons, builds one slot for each usable shop item and leaves the list
// hidden. Old subscriptions are dropped first, so a second run would not make one click act twice.
void LandscapingManager::OnFirstFrame() {
    _subscriptions.clear();
    auto onClick = [this](Engine::UiButton* button, std::function<void()> action) {
        if (button) {
            _subscriptions.push_back(button->OnClick.Subscribe(std::move(action)));
        }
    };
    onClick(_openLandscapingButton, [this] { SetActive(true, true); });
    onClick(_closeLandscapingButton, [this] { SetActive(false, true); });
    onClick(_deletTileButton, [this] { SetDeleteTileMode(); });

    pondSlot.clear();
    if (_pondsShopData && _shopSlotTemplate.IsValid()) {
        for (const SO_GridShopItem* item : _pondsShopData->GridShopItems) {
            if (!item) {
                continue;
            }
            Engine::SceneObject& made = GetScene().Instantiate(_shopSlotTemplate, _shopSlotParent);
            auto* slot = made.GetComponentInChildren<GridShopSlot>(true);
            // Only a slot that was found reaches `pondSlot`. The loops over that list rely on this
            // and call through the pointer without a null check.
            if (!slot) {
                Engine::Log::Error("The pond slot template '" + _shopSlotTemplate.name +
                                   "' has no grid slot");
                continue;
            }
            slot->Initialize(*item, *this);
            slot->SetShowInList(true);
            slot->Object().SetName(SLOT_NAME_PREFIX + item->GetItemID());
            pondSlot.push_back(slot);
        }
    }
    if (_ui) {
        _ui->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Prices

int LandscapingManager::OwnedTiles(const std::string& variantID) {
    // The hook may be absent, and a negative count is raised to 0, so the price formula never
    // starts from less than an empty pond.
    return PlayerDataEvents::GetDataPlayerPondTileCountInData
               ? std::max(PlayerDataEvents::GetDataPlayerPondTileCountInData(variantID), 0)
               : 0;
}

// Prices new tiles as the difference between two whole ponds. With a base price of 10, 2 tiles
// owned and 3 new ones, the pond of 5 costs 150 and the pond of 2 costs 30, which leaves 120, or
// 10 × (3 + 4 + 5). Entries are matched by position, so the item has to list its currencies in the
// same order for both counts. A negative `tiles` counts as 0.
std::vector<PaymentCurrency> LandscapingManager::TilesPrice(const SO_GridShopItem& item, int owned,
                                                            int tiles) {
    // The pond as it will stand, less the pond as it stands: what the new tiles add.
    std::vector<PaymentCurrency> price = item.GetPurchasingPrice(owned + std::max(tiles, 0));
    const std::vector<PaymentCurrency> already = item.GetPurchasingPrice(owned);
    for (std::size_t i = 0; i < price.size() && i < already.size(); ++i) {
        price[i].Price -= already[i].Price;
    }
    return price;
}

std::vector<PaymentCurrency> LandscapingManager::BatchPrice(int drawnTiles) const {
    return currentItem ? TilesPrice(*currentItem, OwnedTiles(currentItem->GetItemID()), drawnTiles)
                       : std::vector<PaymentCurrency>{};
}

int LandscapingManager::DrawnTiles() const {
    return _objectBuilder ? _objectBuilder->GetPondBuilder().TilesInBatch() : 0;
}

int LandscapingManager::GetPurchaseAmount() const {
    return _objectBuilder ? _objectBuilder->GetPurchaseAmount() : 0;
}

// Shows each slot the price of one more tile: with a base price of 10 and 3 tiles owned, that is
// 40. The same pass notes whether any variant has tiles, because the removal button serves all of
// them together.
void LandscapingManager::UpdateSlotPrices() {
    bool ownsTiles = false;
    for (GridShopSlot* slot : pondSlot) {
        const SO_GridShopItem* item = slot->GridItem();
        if (!item) {
            continue;
        }
        const int owned = OwnedTiles(item->GetItemID());
        ownsTiles = ownsTiles || owned > 0;
        slot->UpdatePrice(TilesPrice(*item, owned, 1));
    }
    // Removing tiles needs tiles to remove.
    if (_deletTileButton) {
        _deletTileButton->SetInteractable(ownsTiles);
    }
}

// ---------------------------------------------------------------------------------------------
// The list

void LandscapingManager::SetActive(bool state, bool soundState) {
    if (soundState) {
        PlaySound(state ? _sfxOnOpenUI : _sfxOnCloseUI);
    }
    if (state) {
        // Counts may have changed since the list was last open, after a buy or a removal, so
        // prices are refreshed before the panel shows. Closing has no need of this.
        UpdateSlotPrices();
    }
    StaticEventsManager::OnLandscapingMode.Invoke(state);
    _isOpen = state;
    if (_ui) {
        _ui->SetActive(state);
    }
    // Played once the panel shows, so the animation runs on an active panel.
    if (state && _animationPanel) {
        _animationPanel();
    }
}

void LandscapingManager::OnGridItemSelected(const SO_GridShopItem& item) {
    OpenDrawing(item);
}

bool LandscapingManager::OpenDrawing(const SO_GridShopItem& item) {
    if (!SelectPond(item)) {
        return false;
    }
    CallHook(Hooks::SetStringPrice, std::vector<PaymentCurrency>{});
    // All the callbacks go in before `SetEditingLandscaping`, so the surface does not open with
    // the actions of an earlier removal session. Installing the apply action also takes the
    // surface out of delete mode.
    CallHook(Hooks::SetApplyButtonAction, [this] { PurchasingItem(); });
    CallHook(Hooks::SetOnDrawAction, [this](IBaseGround* cell, DrawMode mode) { DrawingTile(cell, mode); });
    CallHook(Hooks::SetCloseButtonAction, [this] { AbandonDrawing(); });
    CallHook(Hooks::SetEditingLandscaping);
    return true;
}

bool LandscapingManager::SelectPond(const SO_GridShopItem& item) {
    if (item.ItemType() != SO_GridShopItem::GridItemType::Pond || !_objectBuilder) {
        Engine::Log::Error("The pond panel cannot draw '" + item.GetItemID() + "'");
        return false;
    }
    // Both refusals come before the first change, which lets callers take false to mean that the
    // list, editing mode and `currentItem` are as they were. One tile is the least a session can
    // buy, so that is the amount tested.
    if (!PlayerWallet::CheckingIsValidPayment(TilesPrice(item, OwnedTiles(item.GetItemID()), 1))) {
        ShowFloatingText(Tr(INVALID_PURCHASE_PAYMENT_MSG), PointerScreenPosition(),
                         FloatingTextObj::Position_State::Screen, FloatingTextObj::Text_State::Invalid);
        return false;
    }
    // Closes without the closing sound because the selection sound is played instead. Editing mode
    // is turned on here and ended later by the surface's `ClosePanel`.
    SetActive(false, false);
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    PlaySound(_sfxOnItemSelected);
    // Keeps the address, not a copy, so the item has to stay alive for as long as a batch can be
    // priced.
    currentItem = &item;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void LandscapingManager::DrawingTile(IBaseGround* cell, DrawMode mode) {
    if (!cell || !currentItem || !_objectBuilder) {
        return;
    }
    const Engine::Vec2Int pos = cell->GetMatrixPosition();
    const char* sign = nullptr;
    if (mode == DrawMode::CancelSelected) {
        // A false answer means this cell held nothing to take back, so the stroke passes over it
        // with no text and no price change.
        if (!_objectBuilder->IsRemoveAtPos(pos)) {
            return;
        }
        sign = PLUS_STR;
    } else {
        if (!cell->IsAvailable()) {
            return;
        }
        // Nothing is paid until the buy, so the wallet is tested against the whole batch with this
        // tile included, not against the tile alone. With 25 pebbles, a base price of 10 and no
        // tiles owned, the first tile passes at 10 and the second is refused, since both together
        // cost 30.
        if (!PlayerWallet::CheckingIsValidPayment(BatchPrice(DrawnTiles() + 1))) {
            ShowFloatingText(Tr(INVALID_PURCHASE_PAYMENT_MSG), cell->GetWorldPosition(),
                             FloatingTextObj::Position_State::World, FloatingTextObj::Text_State::Invalid);
            return;
        }
        _objectBuilder->InstantiateByPurchasedItem(*currentItem, pos);
        sign = MINUS_STR;
    }
    // Read after the batch has changed, so the text carries the new total and not the cost of one
    // tile. With a base price of 10 and none owned, drawing the second tile shows -30 and taking
    // it back shows +10. Only the first currency appears in the text, while the surface gets the
    // whole list.
    const std::vector<PaymentCurrency> price = BatchPrice(DrawnTiles());
    const std::int32_t shown = price.empty() ? 0 : price.front().Price;
    ShowFloatingText(sign + std::to_string(shown) + Tr(PEBBLES_PRICE_STR), cell->GetWorldPosition(),
                     FloatingTextObj::Position_State::World, FloatingTextObj::Text_State::Normal);
    CallHook(Hooks::SetStringPrice, price);
}

void LandscapingManager::PurchasingItem() {
    if (GetPurchaseAmount() <= 0 || !_objectBuilder) {
        return;
    }
    // The price is taken before `PurchasingData` runs, while the drawn tiles still count as new.
    // On a refusal the surface stays open with the batch on it, so the player can erase tiles and
    // try again.
    if (PlayerWallet::IsPurchasePayment(BatchPrice(DrawnTiles()))) {
        _objectBuilder->PurchasingData();
        CallHook(Hooks::ClosePanel);
        SetActive(true, false);
    } else {
        ShowFloatingText(Tr(INVALID_PURCHASE_PAYMENT_MSG), PointerScreenPosition(),
                         FloatingTextObj::Position_State::Screen, FloatingTextObj::Text_State::Invalid);
    }
}

// Empties the batch before the surface closes, so the next session starts its price from no drawn
// tiles.
void LandscapingManager::AbandonDrawing() {
    if (_objectBuilder) {
        _objectBuilder->ResetBuilder();
    }
    CallHook(Hooks::ClosePanel);
    SetActive(true, true);
}

// ---------------------------------------------------------------------------------------------
// Removing tiles

void LandscapingManager::SetDeleteTileMode() {
    if (!_objectBuilder) {
        return;
    }
    SetActive(false, true);
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    // The cell action needs only the builder, so it captures that pointer and does not go through
    // this manager.
    MapObjectBuilder* builder = _objectBuilder;
    CallHook(Hooks::SetOnDrawAction,
             [builder](IBaseGround* cell, DrawMode mode) { builder->SelectPondTileToDeleted(cell, mode); });
    // Installing this action puts the surface in delete mode, hiding the apply button. It precedes
    // `SetEditingLandscaping` because the surface sets no price of 0 when it opens for removal.
    CallHook(Hooks::SetDestroyTileAction, [this] { ConfirmDeleteTiles(); });
    CallHook(Hooks::SetCloseButtonAction, [this] { CancelDeleteTiles(); });
    CallHook(Hooks::SetEditingLandscaping);
}

void LandscapingManager::ConfirmDeleteTiles() {
    // The builder closes the drawing surface, which ends editing mode once.
    if (_objectBuilder) {
        _objectBuilder->ConfirmDeletSelectedTile();
    }
    SetActive(true, false);
}

void LandscapingManager::CancelDeleteTiles() {
    // Unlike `AbandonDrawing`, this makes no `ClosePanel` call of its own and leaves ending the
    // session to the builder.
    if (_objectBuilder) {
        _objectBuilder->CloseSelectToDeletTile();
    }
    SetActive(true, true);
}

// ---------------------------------------------------------------------------------------------
// The opening tutorial

void LandscapingManager::Tutorial_SetActiveLandscape(bool state) {
    SetActive(state, true);
}

void LandscapingManager::Tutorial_BuildPond(const SO_PondID& pondID) {
    const SO_GridShopItem* item = nullptr;
    for (GridShopSlot* slot : pondSlot) {
        if (slot->GridItem() && slot->GridItem()->GetItemID() == pondID.VariantID) {
            item = slot->GridItem();
            break;
        }
    }
    if (!item) {
        Engine::Log::Error("The pond panel has no slot for the tutorial pond '" + pondID.VariantID + "'");
        return;
    }
    if (!OpenDrawing(*item)) {
        return;  // not affordable: the panel stayed as it was
    }
    // `OpenDrawing` has just installed the ordinary buy and draw actions, so these replacements
    // must come after it. The draw action still goes through `DrawingTile` and keeps its price and
    // availability checks.
    CallHook(Hooks::SetApplyButtonAction, [this] { Tutorial_PurchasingPond(); });
    CallHook(Hooks::SetOnDrawAction, [this](IBaseGround* cell, DrawMode mode) {
        DrawingTile(cell, mode);
        // Cells arrive one at a time, so the count reaches four exactly and does not jump past it.
        // Until then the player can still erase; afterwards the empty action ignores both modes,
        // which holds the batch at the size `Tutorial_PurchasingPond` asks for.
        if (GetPurchaseAmount() == TUTORIAL_POND_SIZE) {
            // Four tiles are the lesson: no more, no way out, and the tutorial moves on. This
            // action is replaced below, so nothing after that may reach through its captures.
            LandscapingManager* self = this;
            CallHook(Hooks::SetOnDrawAction, [](IBaseGround*, DrawMode) {});
            CallHook(Hooks::SetCloseButtonAction, [] {});
            if (self->_onBuildPondTutorialFinished) {
                self->_onBuildPondTutorialFinished();
            }
        }
    });
    CallHook(Hooks::HideCloseButton);
}

void LandscapingManager::Tutorial_PurchasingPond() {
    if (GetPurchaseAmount() == TUTORIAL_POND_SIZE) {
        // A successful buy reopens the list, so it is closed again at once and without a sound.
        PurchasingItem();
        SetActive(false, false);
    } else {
        ShowFloatingText(Tr(INVALID_TUTORIAL), PointerScreenPosition(),
                         FloatingTextObj::Position_State::Screen, FloatingTextObj::Text_State::Normal);
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

Engine::Vec2 LandscapingManager::PointerScreenPosition() const {
    // With no input service the position falls back to the zero vector, and the message is still
    // shown.
    const Engine::Input* input = GetScene().Service<Engine::Input>();
    return input ? input->PointerPosition() : Engine::Vec2{};
}

void LandscapingManager::PlaySound(const SO_ID* sfx) {
    if (sfx) {
        StaticEventsManager::PlaySoundEffect.Invoke(sfx);
    }
}

}  // namespace Mirewick::World
