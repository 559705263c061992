/*
 * Runs the guest panel: static channels open it, either on the picnic mat or on the reward view.
 * The places on the mat are taken from the pool once, on the first frame, while chooser and reward
 * entries come and go with use. currentItemPlacementIndex ties the mat's methods together: opening
 * the chooser, placing and taking back move it, and the highlight is switched off and on through
 * it. Confirming reads the item IDs off the places and hands them to the callback of the centre
 * that opened the mat last.
 */
#include "guests/GuestUIManager.h"

#include "core/IObjectPoolingManager.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiScrollList.h"
#include "guests/AnimalGuestBuildingData.h"
#include "guests/GuestItemChoiceObj.h"
#include "guests/GuestItemPlacementObj.h"
#include "guests/GuestUIRewardObj.h"
#include "persistence/PlayerItemTransmissionData.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"

using Mirewick::StaticEventsManager;
using Mirewick::World::StaticPlayerBackpack;

namespace {

Mirewick::IObjectPoolingManager* Pool() {
    return Mirewick::StaticDependency::ObjectPoolingManager;
}

// Gives null when there is no pool, no object or no such component on it, so callers check before
// use.
template <class Entry>
Entry* Take(const char* pool, Engine::SceneObject* parent) {
    Engine::SceneObject* object = Pool() ? Pool()->GetPooledObject(pool, parent) : nullptr;
    return object ? object->GetComponent<Entry>() : nullptr;
}

template <class Entry>
void GiveBack(const char* pool, std::vector<Entry*>& entries) {
    for (Entry* entry : entries) {
        if (Pool() != nullptr) {
            Pool()->RestorePooledObject(pool, &entry->Object());
        }
    }
    entries.clear();
}

}  // namespace

// The handlers capture this and sit on static channels, which outlive the panel, so OnDestroy has
// to drop them.
void GuestUIManager::OnCreate() {
    _subscriptions.push_back(StaticGuestUIManager::OnSetUpGuestPanelUI.Subscribe(
        [this](AnimalGuestBuildingData* record,
               std::function<void(const std::vector<std::string>&)> callback) {
            SetUpUI(record, std::move(callback));
        }));
    _subscriptions.push_back(StaticGuestUIManager::OnSetUpGuestPanelUIWithReward.Subscribe(
        [this](Mirewick::Callback action, const std::vector<AnimalRewardTransferData>& rewards) {
            SetUpRewardUI(action, rewards);
        }));
    _subscriptions.push_back(StaticGuestUIManager::OnCloseGuestUI.Subscribe([this] {
        // A close request for a closed panel is ignored; otherwise the close sound and the panel
        // state event would go out again.
        if (IsOpen()) {
            SetActiveUI(false, true);
        }
    }));
}

void GuestUIManager::OnDestroy() {
    _subscriptions.clear();
}

// A mat opened before this has run has no places to fill, as SetUpUI only refills the ones taken
// here.
void GuestUIManager::OnFirstFrame() {
    if (_refs.placementGridLayout != nullptr) {
        _refs.placementGridLayout->SetColumns(_refs.maxPlacementCount);
    }
    GiveBack(PLACEMENT_POOL, itemPlacementObjList);
    for (int i = 0; i < _refs.maxPlacementCount; ++i) {
        if (auto* slot = Take<GuestItemPlacementObj>(PLACEMENT_POOL, _refs.parentItemPlacement)) {
            // The slot reports i back, and other methods use it as an index into
            // itemPlacementObjList, so the slot's number and its position in the list must agree.
            slot->Initialization([this](int index) { OnPlacingPanelOpened(index); }, i,
                                 [this] { RemovePreviousHighlight(); });
            slot->SetHighlightUIState(false);
            itemPlacementObjList.push_back(slot);
        }
    }
    if (_refs.btnCancelPlaceItem != nullptr) {
        _subscriptions.push_back(
            _refs.btnCancelPlaceItem->OnClick.Subscribe([this] { OnPlacingPanelClosed(true); }));
    }
    if (_refs.btnClose != nullptr) {
        _subscriptions.push_back(_refs.btnClose->OnClick.Subscribe([this] { SetActiveUI(false, true); }));
    }
    // Taking an item back works whether the chooser is open or not.
    if (_refs.btnRemovePlacedItem != nullptr) {
        _subscriptions.push_back(
            _refs.btnRemovePlacedItem->OnClick.Subscribe([this] { OnRemovePlacingItem(); }));
    }
}

bool GuestUIManager::IsOpen() const {
    return _refs.pnlGuestUI != nullptr && _refs.pnlGuestUI->IsActiveSelf();
}

bool GuestUIManager::IsChooserOpen() const {
    return _refs.pnlItemPlacementGO != nullptr && _refs.pnlItemPlacementGO->IsActiveSelf();
}

void GuestUIManager::PlaySound(const Mirewick::SO_ID* sound) const {
    if (sound != nullptr) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
}

// Closing also shuts the chooser, without its own sound, so that SetActiveUI(false, true) plays
// just the close sound. The chooser's entries go back to the pool on the same path.
void GuestUIManager::SetActiveUI(bool state, bool soundState) {
    if (soundState) {
        PlaySound(state ? _refs.sfxOnOpenUI : _refs.sfxOnCloseUI);
    }
    if (state && _refs.animationPanel) {
        _refs.animationPanel();
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_refs.pnlGuestUI != nullptr) {
        _refs.pnlGuestUI->SetActive(state);
    }
    if (!state) {
        OnPlacingPanelClosed(false);
    }
}

void GuestUIManager::SetUpUI(AnimalGuestBuildingData* record,
                             std::function<void(const std::vector<std::string>&)> callback) {
    SetActiveUI(true, true);
    if (_refs.pnlGuestReward != nullptr) {
        _refs.pnlGuestReward->SetActive(false);
    }
    if (_refs.pnlPicnicMat != nullptr) {
        _refs.pnlPicnicMat->SetActive(true);
    }
    // A record may be shorter than the mat: with 4 places and 2 stored IDs, places 2 and 3 stay
    // empty. IDs beyond the last place are not shown, and a null record gives an empty mat.
    for (std::size_t i = 0; i < itemPlacementObjList.size(); ++i) {
        GuestItemPlacementObj* slot = itemPlacementObjList[i];
        const std::string itemID = record != nullptr && i < record->PlacedItemList.size()
                                       ? record->PlacedItemList[i]
                                       : std::string();
        // Cleared first, because the places still hold what was set when the mat was last shown.
        slot->DefaultSetUp();
        slot->SetHighlightUIState(false);
        if (!itemID.empty() && StaticPlayerBackpack::GetSOPlayerItemData) {
            slot->SetItem(StaticPlayerBackpack::GetSOPlayerItemData(itemID));
        }
    }
    currentItemPlacementIndex = 0;
    // The handler from the previous opening goes first, so that one click cannot also run the
    // callback of an earlier centre.
    _confirm.Leave();
    if (_refs.btnConfirm != nullptr) {
        _confirm = _refs.btnConfirm->OnClick.Subscribe([this, callback = std::move(callback)] {
            // Only a confirmed mat reaches the centre.
            if (callback) {
                callback(GetAllPlaceItem());
            }
            SetActiveUI(false, false);
            PlaySound(_refs.sfxOnConfirmPlacingItem);
        });
    }
}

std::vector<std::string> GuestUIManager::GetAllPlaceItem() const {
    std::vector<std::string> items;
    for (const GuestItemPlacementObj* slot : itemPlacementObjList) {
        items.push_back(slot->GetItemDataID());
    }
    return items;
}

// Works on currentItemPlacementIndex, so it must run before that index changes, or the old place
// stays lit. The bounds check covers a mat with no places, where the index is still 0.
void GuestUIManager::RemovePreviousHighlight() {
    if (currentItemPlacementIndex >= 0 &&
        std::size_t(currentItemPlacementIndex) < itemPlacementObjList.size()) {
        itemPlacementObjList[currentItemPlacementIndex]->SetHighlightUIState(false);
    }
}

// The index is stored before the check for an open chooser: a click on another place then only
// changes the current one, without rebuilding the list or repeating the sound.
void GuestUIManager::OnPlacingPanelOpened(int startIndex) {
    currentItemPlacementIndex = startIndex;
    if (IsChooserOpen()) {
        return;
    }
    if (_refs.pnlItemPlacementGO != nullptr) {
        _refs.pnlItemPlacementGO->SetActive(true);
    }
    ResetItemChoiceUI();
    if (StaticPlayerBackpack::GetPlayerItemsInBackpack) {
        for (const Mirewick::PlayerItemTransmissionData& line :
             StaticPlayerBackpack::GetPlayerItemsInBackpack()) {
            if (line.Amount <= 0 || line.ItemData == nullptr) {
                continue;
            }
            if (auto* entry = Take<GuestItemChoiceObj>(CHOICE_POOL, _refs.parentItemChoice)) {
                entry->SetUpItemChoice(
                    line.ItemData, line.Amount,
                    [this](const Mirewick::SO_PlayerItemData* item) { PlacingItem(item); });
                itemChoiceObjList.push_back(entry);
            }
        }
    }
    PlaySound(_refs.sfxOnPlacingItemBoxClicked);
}

void GuestUIManager::ResetItemChoiceUI() {
    for (GuestItemChoiceObj* entry : itemChoiceObjList) {
        entry->Reset();
    }
    GiveBack(CHOICE_POOL, itemChoiceObjList);
}

void GuestUIManager::RefreshChoiceAmounts() {
    for (GuestItemChoiceObj* entry : itemChoiceObjList) {
        entry->RefreshItemAmount();
    }
}

// Fills the first empty place, not the one that was clicked. With an item only on place 0 and a
// click on place 3, the new item lands on place 1, and 1 becomes the current place.
void GuestUIManager::PlacingItem(const Mirewick::SO_PlayerItemData* item) {
    RemovePreviousHighlight();
    bool placed = false;
    for (std::size_t i = 0; i < itemPlacementObjList.size(); ++i) {
        if (itemPlacementObjList[i]->ItemData() == nullptr) {
            itemPlacementObjList[i]->SetItem(item);
            currentItemPlacementIndex = int(i);
            itemPlacementObjList[i]->SetHighlightUIState(true);
            placed = true;
            break;
        }
    }
    if (!placed && currentItemPlacementIndex >= 0 &&
        std::size_t(currentItemPlacementIndex) < itemPlacementObjList.size()) {
        // A full mat: the item takes the current place; the one it replaces is not given back.
        itemPlacementObjList[currentItemPlacementIndex]->SetItem(item);
    }
    RefreshChoiceAmounts();
    PlaySound(_refs.sfxOnPlacingItem);
}

// Takes back the item on the current place, or the nearest one before it. With A, B, C and an
// empty place: at index 1, B goes, C moves to 1 and the index stays 1; at index 3, the search goes
// back to 2, C goes and the index ends at 1.
void GuestUIManager::OnRemovePlacingItem() {
    if (itemPlacementObjList.empty()) {
        return;
    }
    RemovePreviousHighlight();
    // The return above keeps the upper bound at 0 or more, which std::clamp needs.
    int current = std::clamp(currentItemPlacementIndex, 0, int(itemPlacementObjList.size()) - 1);
    if (itemPlacementObjList[current]->ItemData() == nullptr) {
        for (int i = current - 1; i >= 0; --i) {
            if (itemPlacementObjList[i]->ItemData() != nullptr) {
                current = i;
                break;
            }
        }
    }
    GuestItemPlacementObj* slot = itemPlacementObjList[current];
    if (const Mirewick::SO_PlayerItemData* item = slot->ItemData()) {
        // The place is emptied only if this gives true; otherwise the item stays on the mat, and
        // the loop below stops at once because the place is still filled.
        if (StaticPlayerBackpack::IsValidIncrease({item, 1})) {
            slot->DefaultSetUp();
        }
    }
    // Close the gap: the items above move down one place.
    for (std::size_t i = std::size_t(current); i + 1 < itemPlacementObjList.size(); ++i) {
        // Stops at the first empty place above, so a gap already on the mat stays: with A, empty,
        // C, taking A leaves C on place 2.
        if (itemPlacementObjList[i]->ItemData() != nullptr ||
            itemPlacementObjList[i + 1]->ItemData() == nullptr) {
            break;
        }
        itemPlacementObjList[i]->SetItem(itemPlacementObjList[i + 1]->ItemData());
        itemPlacementObjList[i + 1]->DefaultSetUp();
    }
    // Once the last item of a row is gone, the place before it becomes current, so repeated clicks
    // take items back from the end towards place 0.
    if (current > 0 && itemPlacementObjList[current]->ItemData() == nullptr) {
        --current;
    }
    currentItemPlacementIndex = current;
    itemPlacementObjList[current]->SetHighlightUIState(true);
    RefreshChoiceAmounts();
    PlaySound(_refs.sfxOnRemovePlacingItem);
}

void GuestUIManager::OnPlacingPanelClosed(bool soundState) {
    ResetItemChoiceUI();
    if (_refs.pnlItemPlacementGO != nullptr) {
        _refs.pnlItemPlacementGO->SetActive(false);
    }
    RemovePreviousHighlight();
    if (soundState) {
        PlaySound(_refs.sfxOnCloseItemList);
    }
}

void GuestUIManager::SetUpRewardUI(const std::function<void()>&,
                                   const std::vector<AnimalRewardTransferData>& rewards) {
    SetActiveUI(true, true);
    if (_refs.pnlPicnicMat != nullptr) {
        _refs.pnlPicnicMat->SetActive(false);
    }
    if (_refs.pnlGuestReward != nullptr) {
        _refs.pnlGuestReward->SetActive(true);
    }
    if (_refs.rewardGridLayout != nullptr) {
        _refs.rewardGridLayout->SetColumns(std::max<int>(1, int(rewards.size())));
    }
    // Entries of the last reward are returned here, not on closing, so Rewards() still lists them
    // after the panel is shut.
    GiveBack(REWARD_POOL, itemRewardObjList);
    for (const AnimalRewardTransferData& reward : rewards) {
        if (auto* entry = Take<GuestUIRewardObj>(REWARD_POOL, _refs.rewardListParent)) {
            entry->SetUpRewardObj(std::to_string(reward.Amount), reward.SpriteData);
            entry->Object().SetName("GuestRewardSlot_" + std::to_string(itemRewardObjList.size()));
            itemRewardObjList.push_back(entry);
        }
    }
    _claim.Leave();
    if (_refs.btnClaimReward != nullptr) {
        _claim = _refs.btnClaimReward->OnClick.Subscribe([this] {
            PlaySound(_refs.sfxOnConfirmClaimReward);
            if (_refs.pnlGuestReward != nullptr) {
                _refs.pnlGuestReward->SetActive(false);
            }
            SetActiveUI(false, true);
        });
    }
    PlaySound(_refs.sfxOnClaimReward);
}
