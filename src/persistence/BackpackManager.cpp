/*
 * Owns the link between the player's backpack data, the static lookups other code calls, and the
 * backpack panel. The first frame installs the lookups, wires the buttons, builds the data,
 * prepares the slot pool and then publishes the data. From then on the buttons drive
 * SetPanelState, which refills the slots on opening.
 */
#include "persistence/BackpackManager.h"

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "persistence/StaticPlayerBackpack.h"

namespace Mirewick::World {

void BackpackManager::OnFirstFrame() {
    // The lookups capture the manager and read _backpackData when called, so they can be installed
    // before it is built below but must not be called until then.
    StaticPlayerBackpack::GetPlayerItemsInBackpack =
        [this]() -> const std::vector<PlayerItemTransmissionData>& { return _backpackData->ItemsData(); };
    // A linear search returning a pointer into the backpack's own list, or null for an item
    // without a line.
    StaticPlayerBackpack::GetPlayerItemByID =
        [this](const std::string& itemID) -> const PlayerItemTransmissionData* {
        for (const PlayerItemTransmissionData& line : _backpackData->ItemsData()) {
            if (line.ItemData->Item_ID == itemID) {
                return &line;
            }
        }
        return nullptr;
    };
    StaticPlayerBackpack::GetSOPlayerItemData =
        [this](const std::string& itemID) -> const SO_PlayerItemData* {
        if (_refs.itemDataStorage == nullptr) {
            Engine::Log::Error(std::string(SO_PlayerItemDataStorage::MISSING_ITEM_DATA_MESSAGE) + itemID);
            return nullptr;
        }
        return _refs.itemDataStorage->GetSOPlayerItemData(itemID);
    };

    _buttonActions.clear();
    if (_refs.openPanelButton != nullptr) {
        _buttonActions.push_back(_refs.openPanelButton->OnClick.Subscribe([this] { SetPanelState(true); }));
    }
    if (_refs.closePanelButton != nullptr) {
        _buttonActions.push_back(_refs.closePanelButton->OnClick.Subscribe([this] { SetPanelState(false); }));
    }

    // Without an item storage the backpack is built from an empty item list.
    static const std::vector<const SO_PlayerItemData*> NO_ITEMS;
    _backpackData = std::make_shared<PlayerBackpackData>(
        _refs.itemDataStorage ? _refs.itemDataStorage->AllPlayerItems : NO_ITEMS);
    if (_refs.itemSlotPool != nullptr) {
        _refs.itemSlotPool->InitializePool();
    }
    StaticPlayerBackpack::InitializeData(_backpackData);
}

void BackpackManager::OnDestroy() {
    // The button handlers capture this manager, so their subscriptions are dropped with it.
    _buttonActions.clear();
    // Releases the shared backpack only while it is still this manager's, so one published since
    // by another manager stays in place.
    if (StaticPlayerBackpack::_backpackData == _backpackData) {
        StaticPlayerBackpack::Release();
    }
}

void BackpackManager::SetPanelState(bool state) {
    if (state) {
        // Refilled before the panel shows, so it opens with current amounts; closing leaves the
        // slots alone.
        RefreshSlots();
    }
    if (const SO_ID* sound = state ? _refs.sfxOnOpenUI : _refs.sfxOnCloseUI) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_refs.ui != nullptr) {
        _refs.ui->SetActive(state);
    }
    // Played once the panel shows: the pop is a routine of a widget under it.
    if (state && _refs.animationPanel) {
        _refs.animationPanel();
    }
}

void BackpackManager::RefreshSlots() {
    if (_refs.itemSlotPool == nullptr || !_backpackData) {
        return;
    }
    _refs.itemSlotPool->ClearElement();
    for (const PlayerItemTransmissionData& line : _backpackData->ItemsData()) {
        // A line can stay in the backpack with an amount of 0; it takes no slot from the pool.
        if (line.Amount <= 0) {
            continue;
        }
        IBackpackSlot& slot = _refs.itemSlotPool->GetFromPool();
        slot.SetItemID(line.ItemData->Item_ID);
        slot.SetIcon(line.ItemData->ItemIcon);
        slot.SetTitle(Tr(ITEM_AMOUNT_STRING) + std::to_string(line.Amount));
        // Shown only after ID, icon and title are set, so a reused slot does not appear with its
        // former item.
        slot.SetActive(true);
    }
}

}  // namespace Mirewick::World
