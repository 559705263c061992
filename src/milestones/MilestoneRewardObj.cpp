/*
 * Ties a pooled panel entry to one reward, fills its texts and picture, and releases it again.
 * Widgets may be null, in which case that part is skipped.
 */
#include "milestones/MilestoneRewardObj.h"

#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

void MilestoneRewardObj::Initialization(const std::string& ID, const std::string& TypeID) {
    rewardID = ID;
    rewardTypeID = TypeID;
    Object().SetName(NAME_PREFIX + ID);
}

// Clears the IDs and the name only; texts and picture stay until the next update overwrites them.
void MilestoneRewardObj::Reset() {
    rewardID.clear();
    rewardTypeID.clear();
    Object().SetName(FREE_NAME);
}

void MilestoneRewardObj::ShowImage(const Engine::Sprite* image) {
    if (_imgReward != nullptr) {
        // Without an image an empty sprite goes in, so a reused entry doesn't keep showing its
        // former reward's picture.
        _imgReward->SetSprite(image ? *image : Engine::Sprite());
    }
}

void MilestoneRewardObj::UpdateCurrencyRewardUI(const std::string& amount,
                                                const Engine::Sprite* currencyImage) {
    if (_txtRewardAmount != nullptr) {
        _txtRewardAmount->SetText(amount);
    }
    ShowImage(currencyImage);
}

void MilestoneRewardObj::UpdateUnlockRewardUI(const std::string& unlockedTitle,
                                              const std::string& unlockedValue,
                                              const Engine::Sprite* currencyImage) {
    if (_txtReward != nullptr) {
        _txtReward->SetText(unlockedTitle);
    }
    if (_txtRewardAmount != nullptr) {
        _txtRewardAmount->SetText(unlockedValue);
    }
    // The building's picture tells at a glance what was unlocked.
    ShowImage(currencyImage);
}
