/*
 * Fills a reward entry with its amount text and picture, passing over a text or image that is
 * null.
 */
#include "guests/GuestUIRewardObj.h"

#include "engine/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

void GuestUIRewardObj::SetUpRewardObj(const std::string& content, const Engine::Sprite& rewardSprite) {
    if (_txtRewardAmount != nullptr) {
        _txtRewardAmount->SetText(content);
    }
    if (_imgReward != nullptr) {
        _imgReward->SetSprite(rewardSprite);
    }
}
