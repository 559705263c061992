#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "guests/AnimalRewardTransferData.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiGridLayout;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
class SO_PlayerItemData;
}  // namespace Mirewick

class AnimalGuestBuildingData;
class GuestItemChoiceObj;
class GuestItemPlacementObj;
class GuestUIRewardObj;

/// The guest panel, one screen for every guest centre: the picnic mat's places, a chooser of
/// backpack items to set out, and the view of a guest's reward.
///
/// Items leave the backpack as soon as they are set on the mat and come back when taken off it;
/// only the confirm button hands the mat to the centre (which has a guest chosen for it), so
/// closing the panel otherwise leaves the centre's record as it was. Centres reach the panel only
/// through `StaticGuestUIManager`, which it joins on creation and leaves when destroyed.
class GuestUIManager : public Engine::Component {
public:
    static constexpr const char* PLACEMENT_POOL = "Guest Placement Item Obj";
    static constexpr const char* CHOICE_POOL = "Guest Choice Item Obj";
    static constexpr const char* REWARD_POOL = "Guest Reward Obj";

    struct References {
        Engine::SceneObject* pnlGuestUI = nullptr;
        Engine::SceneObject* pnlPicnicMat = nullptr;
        std::function<void()> animationPanel;
        int maxPlacementCount = 4;
        Engine::UiButton* btnConfirm = nullptr;
        Engine::UiButton* btnClose = nullptr;
        Engine::SceneObject* parentItemPlacement = nullptr;
        Engine::UiGridLayout* placementGridLayout = nullptr;
        Engine::SceneObject* pnlItemPlacementGO = nullptr;
        Engine::SceneObject* parentItemChoice = nullptr;
        Engine::UiButton* btnCancelPlaceItem = nullptr;
        Engine::UiButton* btnRemovePlacedItem = nullptr;
        Engine::SceneObject* pnlGuestReward = nullptr;
        Engine::SceneObject* rewardListParent = nullptr;
        Engine::UiButton* btnClaimReward = nullptr;
        Engine::UiGridLayout* rewardGridLayout = nullptr;
        const Mirewick::SO_ID* sfxOnOpenUI = nullptr;
        const Mirewick::SO_ID* sfxOnCloseUI = nullptr;
        const Mirewick::SO_ID* sfxOnPlacingItemBoxClicked = nullptr;
        const Mirewick::SO_ID* sfxOnRemovePlacingItem = nullptr;
        const Mirewick::SO_ID* sfxOnPlacingItem = nullptr;
        const Mirewick::SO_ID* sfxOnCloseItemList = nullptr;
        const Mirewick::SO_ID* sfxOnConfirmPlacingItem = nullptr;
        const Mirewick::SO_ID* sfxOnClaimReward = nullptr;
        const Mirewick::SO_ID* sfxOnConfirmClaimReward = nullptr;
    };

    explicit GuestUIManager(References refs) : _refs(std::move(refs)) {}

    void SetActiveUI(bool state, bool soundState);
    /// Opens the mat of a centre; confirming hands the slots' item IDs to `callback`.
    void SetUpUI(AnimalGuestBuildingData* record,
                 std::function<void(const std::vector<std::string>&)> callback);
    void OnPlacingPanelOpened(int startIndex);
    void OnPlacingPanelClosed(bool soundState);
    void PlacingItem(const Mirewick::SO_PlayerItemData* item);
    void OnRemovePlacingItem();
    void RemovePreviousHighlight();
    /// Shows a guest's rewards; the action is not run by the panel.
    void SetUpRewardUI(const std::function<void()>& action,
                       const std::vector<AnimalRewardTransferData>& rewards);
    /// Every slot's item ID in slot order, "" for an empty slot.
    std::vector<std::string> GetAllPlaceItem() const;

    bool IsOpen() const;
    bool IsChooserOpen() const;
    int CurrentItemPlacementIndex() const { return currentItemPlacementIndex; }
    const std::vector<GuestItemPlacementObj*>& Slots() const { return itemPlacementObjList; }
    const std::vector<GuestItemChoiceObj*>& Choices() const { return itemChoiceObjList; }
    const std::vector<GuestUIRewardObj*>& Rewards() const { return itemRewardObjList; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ResetItemChoiceUI();
    void RefreshChoiceAmounts();
    void PlaySound(const Mirewick::SO_ID* sound) const;

    References _refs;
    int currentItemPlacementIndex = 0;
    std::vector<GuestItemPlacementObj*> itemPlacementObjList;
    std::vector<GuestItemChoiceObj*> itemChoiceObjList;
    std::vector<GuestUIRewardObj*> itemRewardObjList;
    Engine::Subscription _confirm;
    Engine::Subscription _claim;
    std::vector<Engine::Subscription> _subscriptions;
};
