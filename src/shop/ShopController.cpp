/*
 * Runs the shop panel, the prompt for items bought directly, and the placing of buildings and
 * decorations that are paid for as one batch. Choosing a grid item closes the shop, turns on
 * editing mode and installs this controller's actions in the shared drag hooks. The object builder
 * then holds the placed copies until Buy charges for all of them or the close button resets it.
 * Items from the prompt are paid for first and refunded if their effect fails. Initialize has to
 * run before the shop is opened, as it makes the slots and copies the building limits.
 */
#include "shop/ShopController.h"

#include <algorithm>

#include "buildings/SO_DecorationGeneralData.h"
#include "core/DragGridObjectEvents.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"
#include "core/Tr.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "persistence/PlayerWallet.h"
#include "shop/GridShopSlot.h"
#include "shop/IPurchaseBatchBuilder.h"
#include "shop/ItemShopSlot.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_GridShopItem.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/SO_ShopData.h"
#include "shop/SO_ShopItem.h"
#include "shop/SO_ShopMilestoneData.h"
#include "world/GridObject.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace Mirewick {

namespace {

using Drag = World::DragGridObjectEvents;

/// Calls an edit-mode hook when the drag panel has installed it.
template <class Hook, class... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

/// The owned count of a building variant: the first entry with its ID, 0 when there is none.
int OwnedCount(const std::vector<DataPlayerBuildingRuntimeData>& counts, const std::string& id) {
    for (const DataPlayerBuildingRuntimeData& entry : counts) {
        if (entry.BuildingID == id) {
            return entry.Count;
        }
    }
    return 0;
}

// Without a provider the player counts as owning nothing, so the full limits apply.
std::vector<DataPlayerBuildingRuntimeData> OwnedBuildings() {
    if (World::PlayerDataEvents::GetDataPlayerBuildingInData) {
        return World::PlayerDataEvents::GetDataPlayerBuildingInData();
    }
    return {};
}

}  // namespace

// Changes the look of the tab's button and the visibility of its list together; either may be
// absent.
void ShopController::ShopTab::SetActive(bool state) const {
    if (TabButtonState) {
        TabButtonState(state);
    }
    if (TabListGO) {
        TabListGO->SetActive(state);
    }
}

// Only stores the authored parts. Nothing is subscribed to or created before Initialize.
ShopController::ShopController(Authored authored)
    : _ui(authored.ui),
      _animationPanel(std::move(authored.animationPanel)),
      _redDotIndicator(authored.redDotIndicator),
      _openShopButton(authored.openShopButton),
      _closeShopButton(authored.closeShopButton),
      _shopInfoPanelGO(authored.shopInfoPanelGO),
      _shopInfoPanelAnimationPanel(std::move(authored.shopInfoPanelAnimationPanel)),
      _shopInfoPanelIconImage(authored.shopInfoPanelIconImage),
      _shopInfoPanelTitleText(authored.shopInfoPanelTitleText),
      _shopInfoPanelDescriptionText(authored.shopInfoPanelDescriptionText),
      _shopInfoPanelPurchaseButton(authored.shopInfoPanelPurchaseButton),
      _shopInfoPanelPebblesPriceTag(authored.shopInfoPanelPebblesPriceTag),
      _shopInfoPanelShinyPebblesPriceTag(authored.shopInfoPanelShinyPebblesPriceTag),
      _shopInfoPanelCloseButton(authored.shopInfoPanelCloseButton),
      _buildingTab(std::move(authored.buildingTab)),
      _decorationTab(std::move(authored.decorationTab)),
      _itemTab(std::move(authored.itemTab)),
      _pebblesListTransform(authored.pebblesListTransform),
      _objectBuilder(authored.objectBuilder),
      _itemSlotTemplate(std::move(authored.itemSlotTemplate)),
      _gridSlotTemplate(std::move(authored.gridSlotTemplate)),
      _milestoneShopDefaultData(authored.milestoneShopDefaultData),
      _sfxOnGridItemSelectedFromShop(authored.sfxOnGridItemSelectedFromShop),
      _sfxOnItemPurchase(authored.sfxOnItemPurchase),
      _sfxOnOpenUI(authored.sfxOnOpenUI),
      _sfxOnCloseUI(authored.sfxOnCloseUI),
      _onBuildBuildingTutorialFinished(std::move(authored.onBuildBuildingTutorialFinished)) {}

// Connects the milestone events and buttons, makes the slots of the three tabs and copies the
// limits. It leaves every tab hidden, which SetActiveUI relies on when it shows only the building
// tab.
void ShopController::Initialize() {
    _subscriptions.clear();
    _subscriptions.push_back(StaticMilestoneManager::OnUnlockShopItem.Subscribe(
        [this](const std::string& id, bool isNewUnlock) { OnMilestoneBuildingUnlock(id, isNewUnlock); }));
    _subscriptions.push_back(StaticMilestoneManager::OnAddingShopItemSlot.Subscribe(
        [this](const std::string& id, int increase, bool isNewUnlock) {
            OnMilestoneBuildingAmountIncrease(id, increase, isNewUnlock);
        }));

    // Buttons are optional. The handlers capture `this`, so their subscriptions are stored in the
    // controller and not left to the button.
    auto onClick = [this](Engine::UiButton* button, std::function<void()> action) {
        if (button) {
            _subscriptions.push_back(button->OnClick.Subscribe(std::move(action)));
        }
    };
    onClick(_shopInfoPanelCloseButton, [this] { CloseShopInfoPanel(true); });
    onClick(_shopInfoPanelPurchaseButton, [this] { OnConfirmPurchaseItem(); });
    onClick(_openShopButton, [this] { SetActiveUI(true, true); });
    onClick(_closeShopButton, [this] { SetActiveUI(false, true); });
    onClick(_buildingTab.TabButton, [this] { OpenTab(_buildingTab); });
    onClick(_decorationTab.TabButton, [this] { OpenTab(_decorationTab); });
    onClick(_itemTab.TabButton, [this] { OpenTab(_itemTab); });

    // Buildings stay unavailable until the shop is first opened with the player's counts.
    MakeGridSlots(_buildingTab, buildingSlots);
    for (GridShopSlot* slot : buildingSlots) {
        slot->SetMaxAmount();
    }
    // Decorations have no limit.
    MakeGridSlots(_decorationTab, decorationSlots);
    for (GridShopSlot* slot : decorationSlots) {
        slot->SetShowInList(true);
    }
    itemSlots.clear();
    if (_itemTab.ShopData) {
        for (const SO_ShopItem* item : _itemTab.ShopData->ShopItems) {
            if (item == nullptr || !_itemSlotTemplate.IsValid()) {
                continue;
            }
            Engine::SceneObject& made = GetScene().Instantiate(_itemSlotTemplate, _pebblesListTransform);
            if (auto* slot = made.GetComponentInChildren<ItemShopSlot>(true)) {
                slot->Initialize(*item, *this);
                itemSlots.push_back(slot);
            } else {
                Engine::Log::Error("the shop's item slot template '" + _itemSlotTemplate.name +
                                   "' has no item slot");
            }
        }
    }

    // Milestones raise limits and unlock buildings later. They do so in this copy, which leaves
    // the authored defaults as they were loaded.
    _milestoneDataCpy.clear();
    if (_milestoneShopDefaultData) {
        for (const MilestoneShopBuildingData& entry : _milestoneShopDefaultData->MilestoneDatas) {
            _milestoneDataCpy.push_back({entry.BuildingID, entry.Amount, entry.IsUnlocked});
        }
    }

    // Every tab starts hidden; opening shows the building tab.
    _buildingTab.SetActive(false);
    _decorationTab.SetActive(false);
    _itemTab.SetActive(false);
}

// Makes one slot for each item under the tab's list, in authored order. Null items get no slot, so
// a slot's index need not match the item's index in the shop data; ask the slot for its item
// instead.
void ShopController::MakeGridSlots(const ShopTab& tab, std::vector<GridShopSlot*>& slots) {
    slots.clear();
    if (tab.ShopData == nullptr) {
        return;
    }
    for (const SO_GridShopItem* item : tab.ShopData->GridShopItems) {
        if (item == nullptr || !_gridSlotTemplate.IsValid()) {
            continue;
        }
        Engine::SceneObject& made = GetScene().Instantiate(_gridSlotTemplate, tab.ListParent);
        if (auto* slot = made.GetComponentInChildren<GridShopSlot>(true)) {
            slot->Initialize(*item, *this);
            slots.push_back(slot);
        } else {
            Engine::Log::Error("the shop's grid slot template '" + _gridSlotTemplate.name +
                               "' has no grid slot");
        }
    }
}

// Opening works out every building slot afresh from the current counts and limits, clears the red
// dot and starts on the building tab. Closing only hides the tab shown last. `soundState` lets a
// caller open or close the panel silently.
void ShopController::SetActiveUI(bool state, bool soundState) {
    if (state) {
        const std::vector<DataPlayerBuildingRuntimeData> counts = OwnedBuildings();
        for (GridShopSlot* slot : buildingSlots) {
            const MilestoneShopBuildingData* limit = FindMilestoneData(slot->GridItem()->GetItemID());
            // A building without a limit entry keeps the maximum-amount state that Initialize gave
            // its slot.
            if (limit == nullptr) {
                continue;
            }
            if (limit->IsUnlocked) {
                const int owned = OwnedCount(counts, slot->GridItem()->GetItemID());
                // With a limit of 3 and 2 owned, the building is offered with 1 left; with 3 owned
                // it is no longer offered.
                slot->SetShowInList(owned < limit->Amount);
                slot->SetBuildingLeftAmount(limit->Amount - owned);
            } else {
                slot->SetLocked();
            }
        }
        _redDotShown = false;
        if (_redDotIndicator) {
            _redDotIndicator->SetActive(false);
        }
        // OpenTab hides the tab named here before it shows the new one. Naming the item tab means
        // the building tab receives only the call that shows it.
        lastOpenedTab = &_itemTab;
        OpenTab(_buildingTab);
    } else if (lastOpenedTab) {
        lastOpenedTab->SetActive(false);
    }

    if (soundState) {
        PlaySound(state ? _sfxOnOpenUI : _sfxOnCloseUI);
    }
    // Sent before `_isOpen` and the panel object change, so a listener that looks at either during
    // this call still finds the old state.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    _isOpen = state;
    if (_ui) {
        _ui->SetActive(state);
    }
    // Played once the panel shows, so the animation runs on an active panel.
    if (state && _animationPanel) {
        _animationPanel();
    }
}

// Hides the previous tab before showing the new one, so choosing the current tab again leaves it
// visible. The address of `tab` is kept, so it has to be one of the controller's own tab members
// and not a temporary.
void ShopController::OpenTab(const ShopTab& tab) {
    if (lastOpenedTab) {
        lastOpenedTab->SetActive(false);
    }
    tab.SetActive(true);
    lastOpenedTab = &tab;
}

void ShopController::OnGridItemSelected(const SO_GridShopItem& item) {
    SelectGridItem(item);
}

// Everything that can refuse the item is checked first, while the shop is still open. Only after
// that does the shop close and editing begin. The result tells the tutorial whether there is a
// placement to take over.
bool ShopController::SelectGridItem(const SO_GridShopItem& item) {
    if (item.ItemType() == SO_GridShopItem::GridItemType::Pond) {
        Engine::Log::Error("ponds are sold by the landscaping panel, not the shop: " + item.GetItemID());
        return false;
    }
    if (_objectBuilder == nullptr) {
        Engine::Log::Error("the shop has no map object builder to place '" + item.GetItemID() + "'");
        return false;
    }
    // The player must be able to afford one copy to begin, but nothing is charged yet;
    // PurchasingGridItem takes the payment.
    if (!PlayerWallet::CheckingIsValidPayment(item.GetPurchasingPrice(1))) {
        ShowInvalidText(Tr(INVALID_PURCHASE_PAYMENT_MSG), PointerScreenPosition(), true);
        return false;
    }
    World::GridObject* decoration = nullptr;
    if (item.ItemType() == SO_GridShopItem::GridItemType::Decoration) {
        // Taken before leaving the shop: without a free copy there would be nothing to drag.
        decoration = item.decorationData && item.decorationData->VariantID
                         ? _objectBuilder->GetDecorationGridObject(*item.decorationData->VariantID)
                         : nullptr;
        if (decoration == nullptr) {
            Engine::Log::Error("no decoration to place for '" + item.GetItemID() + "'");
            return false;
        }
    }

    // Closed without the closing sound, because the selection sound follows two lines below.
    SetActiveUI(false, false);
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    PlaySound(_sfxOnGridItemSelectedFromShop);
    // Has to be set before the selection calls below, since InstallEditActions works out the first
    // price from it.
    currentGridItem = &item;
    if (item.ItemType() == SO_GridShopItem::GridItemType::Building) {
        BuildingSelection(item);
    } else {
        DecorationSelection(decoration);
    }
    return true;
}

// Starts the placing of a building and fixes how many copies this batch may hold.
void ShopController::BuildingSelection(const SO_GridShopItem& item) {
    const std::string id = item.GetItemID();
    const MilestoneShopBuildingData* limit = FindMilestoneData(id);
    // A limit of 5 with 2 owned leaves 3 copies. Without a limit entry the result is zero or less,
    // and TryPlaceCopy then refuses every copy.
    currentBuildingMaxPurchaseAmount = (limit ? limit->Amount : 0) - OwnedCount(OwnedBuildings(), id);

    CallHook(Drag::SetStringPrice, std::vector<PaymentCurrency>{});
    CallHook(Drag::SetEditingBuilding, PointerScreenPosition(), item.buildingData, INITIALIZE_LEVEL_BUILDING);
    InstallEditActions();
}

// Takes the grid object that SelectGridItem has already fetched. No maximum is worked out, as
// TryPlaceCopy applies one only to buildings.
void ShopController::DecorationSelection(World::GridObject* decoration) {
    CallHook(Drag::SetStringPrice, std::vector<PaymentCurrency>{});
    CallHook(Drag::SetGridObject, PointerScreenPosition(), decoration);
    InstallEditActions();
}

// Has to run after the ghost is handed to the drag panel, because the last step reads it back
// through EditedObject. It also replaces the actions left by an earlier placement, including those
// of the tutorial.
void ShopController::InstallEditActions() {
    CallHook(Drag::SetApplyButtonAction, [this] { PurchasingGridItem(); });
    CallHook(Drag::SetCancelButtonAction, [this] { UndoCopy(); });
    CallHook(Drag::SetAddingObjectAction, [this](World::GridObject* ghost) { PlaceCopy(ghost); });
    CallHook(Drag::SetCloseButtonAction, [this] { AbandonPlacement(); });
    CallHook(Drag::SetApplyButtonCondition, [this](World::GridObject* ghost) { return CanBuy(ghost); });
    // What Buy would charge now: the ghost itself until copies are placed.
    CallHook(Drag::SetStringPrice, PriceOfCopies(1));
    // A ghost that opened over a building starts on the nearest free cells instead.
    World::GridObject* ghost = EditedObject();
    if (ghost && ghost->CurrentSnapState() && !ghost->CheckAvailableGrid()) {
        MoveGhostToFreeCells();
    }
}

World::GridObject* ShopController::EditedObject() const {
    return Drag::GetEditedObject ? Drag::GetEditedObject() : nullptr;
}

bool ShopController::CanBuy(const World::GridObject* ghost) const {
    // Once copies are placed, Buy pays for those alone, so it stays available even while the ghost
    // hovers over occupied cells.
    if (CopiesInBatch() > 0) {
        return true;
    }
    // With nothing placed yet, Buy buys the ghost where it stands, so only where it may stand.
    return ghost && ghost->CurrentSnapState() && ghost->CheckAvailableGrid();
}

bool ShopController::MoveGhostToFreeCells() {
    return Drag::MoveToFreeCells && Drag::MoveToFreeCells();
}

// The drag hook's action returns nothing, so the result is dropped here; callers that need it use
// TryPlaceCopy.
void ShopController::PlaceCopy(World::GridObject* ghost) {
    TryPlaceCopy(ghost);
}

// Adds one copy to the batch without taking any money and returns true only if it was placed. The
// limit, the price and the footprint are checked in that order, and the first two tell the player
// why they refuse.
bool ShopController::TryPlaceCopy(World::GridObject* ghost) {
    if (ghost == nullptr || currentGridItem == nullptr || _objectBuilder == nullptr) {
        return false;
    }
    const int copies = CopiesInBatch();
    // With a maximum of 2, the calls that find 0 or 1 copies go on, and the one that finds 2 is
    // refused.
    if (currentGridItem->ItemType() == SO_GridShopItem::GridItemType::Building &&
        copies >= currentBuildingMaxPurchaseAmount) {
        ShowInvalidText(Tr(MAX_AMOUNT_BUILDING_MSG), ghost->WorldPos(), false);
        return false;
    }
    // Asks about the whole batch including the new copy: with two placed, the wallet must cover
    // the price of three. Checking the new copy alone would let the batch grow beyond what Buy can
    // charge.
    if (!PlayerWallet::CheckingIsValidPayment(PriceOfCopies(copies + 1))) {
        ShowInvalidText(Tr(INVALID_PURCHASE_PAYMENT_MSG), ghost->WorldPos(), false);
        return false;
    }
    if (!ghost->PlacingObject()) {
        return false;  // the footprint is not free here; the ghost stays
    }
    // Uses the ghost's present cells, so it has to come before MoveGhostToFreeCells sends the
    // ghost elsewhere.
    _objectBuilder->InstantiateByPurchasedItem(*currentGridItem, ghost->MatrixPos());
    // The count is read again because `copies` was taken before this copy joined the batch.
    CallHook(Drag::SetStringPrice, PriceOfCopies(CopiesInBatch()));
    // The next ghost: none past the limit, else on the nearest cells where another copy fits
    // (never on the copy just placed), or none when the town has no such cells left.
    if (currentGridItem->ItemType() == SO_GridShopItem::GridItemType::Building &&
        CopiesInBatch() >= currentBuildingMaxPurchaseAmount) {
        CallHook(Drag::SetEditedObjectShown, false);
        ShowInvalidText(Tr(MAX_AMOUNT_BUILDING_MSG), ghost->WorldPos(), false);
    } else if (!MoveGhostToFreeCells()) {
        CallHook(Drag::SetEditedObjectShown, false);
    }
    return true;
}

// Takes back the last placed copy and lets the ghost stand in its place. No money is returned,
// since none has been taken for the batch.
void ShopController::UndoCopy() {
    if (_objectBuilder == nullptr) {
        return;
    }
    const Engine::Vec3 removed = _objectBuilder->UndoPlacement();
    // The builder answers with this special position when there was nothing to undo. It is
    // compared with a small tolerance because the coordinates are floating-point numbers.
    if ((removed - World::IPurchaseBatchBuilder::NULL_POSITION).Length() < 1e-5f) {
        return;
    }
    // The ghost takes the removed copy's place, shown again if the batch had hidden it.
    CallHook(Drag::SetEditedObjectShown, true);
    CallHook(Drag::SetPosition, Engine::Vec2(removed.x, removed.y), true);
    // After the only copy is undone the count is 0, but the price is still shown for 1: that of
    // the ghost, which Buy would now purchase.
    CallHook(Drag::SetStringPrice, PriceOfCopies(std::max(CopiesInBatch(), 1)));
}

// Drops the batch before the panel closes. The copies were never paid for, so there is nothing to
// refund.
void ShopController::AbandonPlacement() {
    if (_objectBuilder) {
        _objectBuilder->ResetBuilder();
    }
    CallHook(Drag::ClosePanel);
    PlaySound(_sfxOnCloseUI);
}

// Charges for the whole batch in one payment and only then lets the builder complete it.
void ShopController::PurchasingGridItem() {
    if (CopiesInBatch() <= 0) {
        // Nothing placed yet: Buy buys the ghost where it stands, if it may stand there.
        World::GridObject* ghost = EditedObject();
        // CanBuy looks only at the ghost's position here; TryPlaceCopy adds the limit and price
        // checks, and either one ends the purchase.
        if (!CanBuy(ghost) || !TryPlaceCopy(ghost)) {
            return;
        }
    }
    // Counted after the step above, so a ghost that was just placed is included in the payment.
    const int copies = CopiesInBatch();
    if (copies <= 0) {
        return;
    }
    // A successful call has taken the money, so the batch is completed straight away. If it fails,
    // the batch and the drag panel stay as they are, and the player can undo copies and press Buy
    // again.
    if (PlayerWallet::IsPurchasePayment(PriceOfCopies(copies))) {
        _objectBuilder->PurchasingData();
        CallHook(Drag::ClosePanel);
    } else {
        ShowInvalidText(Tr(INVALID_PURCHASE_PAYMENT_MSG), PointerScreenPosition(), true);
    }
}

// Fills and opens the prompt for one item. Nothing is bought yet: the item is remembered for
// OnConfirmPurchaseItem.
void ShopController::OnItemSelected(const SO_ShopItem& item) {
    currentShopItem = &item;
    // Both tags are hidden first, because the loop below only shows the ones it needs. Otherwise
    // the last item's price could remain beside one in the other currency.
    if (_shopInfoPanelPebblesPriceTag) {
        _shopInfoPanelPebblesPriceTag->SetActive(false);
    }
    if (_shopInfoPanelShinyPebblesPriceTag) {
        _shopInfoPanelShinyPebblesPriceTag->SetActive(false);
    }
    if (_shopInfoPanelTitleText) {
        _shopInfoPanelTitleText->SetText(Tr(item.ItemName));
    }
    if (_shopInfoPanelIconImage) {
        _shopInfoPanelIconImage->SetSprite(item.ItemIcon);
    }
    if (_shopInfoPanelDescriptionText) {
        _shopInfoPanelDescriptionText->SetText(Tr(item.ItemDescription));
    }
    if (const SO_PurchaseItemData* price = item.GetPurchasingItem()) {
        // A price in both currencies shows both tags. An entry in some other currency shows none,
        // though OnConfirmPurchaseItem still passes it to the wallet.
        for (const PaymentCurrency& entry : price->Prices) {
            ListingObjUI* tag = nullptr;
            if (entry.CurrencyID == PaymentCurrency::Currency_ID::ShinyPebbles) {
                tag = _shopInfoPanelShinyPebblesPriceTag;
            } else if (entry.CurrencyID == PaymentCurrency::Currency_ID::Pebbles) {
                tag = _shopInfoPanelPebblesPriceTag;
            }
            if (tag) {
                tag->SetTitle(std::to_string(entry.Price));
                tag->SetActive(true);
            }
        }
    }
    PlaySound(_sfxOnOpenUI);
    _infoPanelOpen = true;
    if (_shopInfoPanelGO) {
        _shopInfoPanelGO->SetActive(true);
    }
    if (_shopInfoPanelAnimationPanel) {
        _shopInfoPanelAnimationPanel();
    }
}

// Buys the remembered item. The order is a check that it can be given, then the payment, then the
// effect, with a refund should the effect fail.
void ShopController::OnConfirmPurchaseItem() {
    if (currentShopItem == nullptr) {
        return;
    }
    const SO_PurchaseItemData* price = currentShopItem->GetPurchasingItem();
    if (price == nullptr) {
        // An empty price would be taken as free.
        Engine::Log::Error("the shop item '" + currentShopItem->ItemName + "' has no price");
    } else if (!currentShopItem->CanBePurchased()) {
        // Asked before paying: a bundle the backpack cannot take whole costs nothing.
        Engine::Log::Debug("the shop item '" + currentShopItem->ItemName + "' cannot be given now");
    } else if (PlayerWallet::IsPurchasePayment(price->Prices)) {
        PlaySound(_sfxOnItemPurchase);
        if (!currentShopItem->PurchaseItem()) {
            // Nothing of it was given after all: the price goes back.
            PlayerWallet::PlayerIncome(price->Prices);
        }
    } else {
        Engine::Log::Debug("not enough currency for the shop item '" + currentShopItem->ItemName + "'");
    }
    // The prompt closes after a refusal just as after a purchase, and without the closing sound in
    // both cases.
    CloseShopInfoPanel(false);
}

// Hides the prompt and its price tags. `currentShopItem` is left set and is replaced by the next
// selection.
void ShopController::CloseShopInfoPanel(bool soundState) {
    _infoPanelOpen = false;
    if (_shopInfoPanelGO) {
        _shopInfoPanelGO->SetActive(false);
    }
    if (_shopInfoPanelPebblesPriceTag) {
        _shopInfoPanelPebblesPriceTag->SetActive(false);
    }
    if (_shopInfoPanelShinyPebblesPriceTag) {
        _shopInfoPanelShinyPebblesPriceTag->SetActive(false);
    }
    if (soundState) {
        PlaySound(_sfxOnCloseUI);
    }
}

// Changes only the copied limits. Slots are not touched, so an unlock that arrives while the shop
// is open appears the next time it is opened.
void ShopController::OnMilestoneBuildingUnlock(const std::string& id, bool isNewUnlock) {
    if (isNewUnlock) {
        ShowRedDot();
    }
    for (MilestoneShopBuildingData& entry : _milestoneDataCpy) {
        if (entry.BuildingID && entry.BuildingID->ID == id) {
            entry.IsUnlocked = true;
        }
    }
}

// Adds to the limit and does not replace it: 2 with an increase of 1 becomes 3. The building's
// locked state is left alone, and the slots catch up at the next opening.
void ShopController::OnMilestoneBuildingAmountIncrease(const std::string& id, int increase,
                                                       bool isNewUnlock) {
    if (isNewUnlock) {
        ShowRedDot();
    }
    for (MilestoneShopBuildingData& entry : _milestoneDataCpy) {
        if (entry.BuildingID && entry.BuildingID->ID == id) {
            entry.Amount += increase;
        }
    }
}

void ShopController::Tutorial_SetActiveShop(bool state) {
    SetActiveUI(state, true);
}

// Starts the placement as a normal choice would and then replaces some of the hooks, so that
// exactly one copy can be placed and bought. SelectGridItem has to come first, because it installs
// the usual actions and would overwrite these.
void ShopController::Tutorial_BuildBuilding(const SO_BuildingID& buildingID) {
    const SO_GridShopItem* item = nullptr;
    for (GridShopSlot* slot : buildingSlots) {
        if (slot->GridItem() && slot->GridItem()->GetItemID() == buildingID.ID) {
            item = slot->GridItem();
            break;
        }
    }
    if (item == nullptr) {
        Engine::Log::Error("the shop has no slot for the tutorial building '" + buildingID.ID + "'");
        return;
    }
    // A refused selection leaves the hooks untouched, so no tutorial action is installed without a
    // placement.
    if (!SelectGridItem(*item)) {
        return;
    }
    CallHook(Drag::SetApplyButtonAction, [this] { Tutorial_PurchasingBuilding(); });
    // The lesson is the adding button: Buy waits, greyed out, for the one copy.
    CallHook(Drag::SetApplyButtonCondition,
             [this](World::GridObject*) { return CopiesInBatch() == TUTORIAL_PURCHASE_COUNT; });
    CallHook(Drag::SetAddingObjectAction, [this](World::GridObject* ghost) {
        // If the copy is refused, the count stays at 0 and this action remains installed, so the
        // player can try again elsewhere.
        TryPlaceCopy(ghost);
        if (CopiesInBatch() == TUTORIAL_PURCHASE_COUNT) {
            // One copy is the lesson: no more, none undone, and the tutorial moves on. This
            // action is replaced below, so nothing after that may reach through its captures.
            ShopController* self = this;
            CallHook(Drag::SetAddingObjectAction, [](World::GridObject*) {});
            CallHook(Drag::SetCancelButtonAction, [] {});
            if (self->_onBuildBuildingTutorialFinished) {
                self->_onBuildBuildingTutorialFinished();
            }
        }
    });
    CallHook(Drag::HideCloseButton);
}

// Requires the one placed copy, so the shortcut in PurchasingGridItem that buys an unplaced ghost
// is not taken during the lesson.
void ShopController::Tutorial_PurchasingBuilding() {
    if (CopiesInBatch() == TUTORIAL_PURCHASE_COUNT) {
        PurchasingGridItem();
    }
}

// Returns the first entry for this ID, or null. The pointer leads into `_milestoneDataCpy`, which
// Initialize rebuilds, so use it at once and do not store it.
const MilestoneShopBuildingData* ShopController::FindMilestoneData(const std::string& id) const {
    for (const MilestoneShopBuildingData& entry : _milestoneDataCpy) {
        if (entry.BuildingID && entry.BuildingID->ID == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The list is empty while no grid item is selected. TryPlaceCopy rules that case out before it
// asks the wallet.
std::vector<PaymentCurrency> ShopController::PriceOfCopies(int copies) const {
    return currentGridItem ? currentGridItem->GetPurchasingPrice(copies) : std::vector<PaymentCurrency>{};
}

// The builder holds the only count, so it needs no correction here after a copy is placed or
// undone.
int ShopController::CopiesInBatch() const {
    return _objectBuilder ? _objectBuilder->GetPurchaseAmount() : 0;
}

// Falls back to a default position when the scene has no input service.
Engine::Vec2 ShopController::PointerScreenPosition() const {
    const Engine::Input* input = GetScene().Service<Engine::Input>();
    return input ? input->PointerPosition() : Engine::Vec2();
}

// The dot stays on until SetActiveUI opens the shop, however many unlocks arrive before that.
void ShopController::ShowRedDot() {
    _redDotShown = true;
    if (_redDotIndicator) {
        _redDotIndicator->SetActive(true);
    }
}

// Sounds are optional; a null ID plays nothing.
void ShopController::PlaySound(const SO_ID* sfx) {
    if (sfx) {
        StaticEventsManager::PlaySoundEffect.Invoke(sfx);
    }
}

// `onScreen` states how `position` is to be read: callers pass true with the pointer's position
// and false with a ghost's world position. Mixing the two would put the text in the wrong place.
void ShopController::ShowInvalidText(const std::string& text, Engine::Vec2 position, bool onScreen) {
    StaticEventsManager::ShowingFloatingText.Invoke(
        text, position,
        onScreen ? FloatingTextObj::Position_State::Screen : FloatingTextObj::Position_State::World,
        FloatingTextObj::Text_State::Invalid);
}

}  // namespace Mirewick
