#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
struct Sprite;
class UiImage;
class UiText;
}  // namespace Engine

/// One reward on the guest panel's reward view: its picture and amount.
class GuestUIRewardObj : public Engine::Component {
public:
    GuestUIRewardObj(Engine::UiText* txtRewardAmount, Engine::UiImage* imgReward)
        : _txtRewardAmount(txtRewardAmount), _imgReward(imgReward) {}

    void SetUpRewardObj(const std::string& content, const Engine::Sprite& rewardSprite);

private:
    Engine::UiText* _txtRewardAmount;
    Engine::UiImage* _imgReward;
};
