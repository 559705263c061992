#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
struct Sprite;
class UiImage;
class UiText;
}  // namespace Engine

/// One reward's entry on the milestone panel. Currency entries show the amount and the
/// currency's picture; unlock entries a title ("New Buildings"), a value (the building's name)
/// and the building's picture. Pooled like the requirement entries; named
/// `MilestoneRewardSlot_<ID>` while it shows a reward.
class MilestoneRewardObj : public Engine::Component {
public:
    static constexpr const char* NAME_PREFIX = "MilestoneRewardSlot_";
    static constexpr const char* FREE_NAME = "MilestoneRewardSlot";

    MilestoneRewardObj(Engine::UiText* txtReward, Engine::UiText* txtRewardAmount, Engine::UiImage* imgReward)
        : _txtReward(txtReward), _txtRewardAmount(txtRewardAmount), _imgReward(imgReward) {}

    void Initialization(const std::string& ID, const std::string& TypeID);
    const std::string& GetRewardID() const { return rewardID; }
    const std::string& GetRewardTypeID() const { return rewardTypeID; }
    void Reset();

    void UpdateCurrencyRewardUI(const std::string& amount, const Engine::Sprite* currencyImage);
    void UpdateUnlockRewardUI(const std::string& unlockedTitle, const std::string& unlockedValue,
                              const Engine::Sprite* currencyImage);

private:
    void ShowImage(const Engine::Sprite* image);

    Engine::UiText* _txtReward;
    Engine::UiText* _txtRewardAmount;
    Engine::UiImage* _imgReward;
    std::string rewardID;
    std::string rewardTypeID;
};
