/*
 * Shows one day of the cycle as claimed, claimable or still to come, through widgets that may each
 * be missing. The manager picks the state; each state change first drops the old claim handler, so
 * at most one is subscribed. SetReward fills in the texts and removes the stamp but leaves the
 * button and glow alone, so a state call has to follow it.
 */
#include "rewards/DailyRewardsSlot.h"

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

void DailyRewardsSlot::SetReward(const std::string& icon, std::int32_t dayIdx, std::int32_t amount) {
    if (_w.icon != nullptr) {
        _w.icon->SetSprite(Engine::Sprite(icon, {128, 128}));
    }
    if (_w.txtDay != nullptr) {
        _w.txtDay->SetText(Tr(DAY_STR) + std::to_string(dayIdx + 1));
    }
    if (_w.txtRewardAmout != nullptr) {
        _w.txtRewardAmout->SetText(Tr(REWARD_STR) + std::to_string(amount));
    }
    if (_w.claimedStamp != nullptr) {
        _w.claimedStamp->SetActive(false);
    }
}

void DailyRewardsSlot::SetClaimed(bool playAnimation) {
    _claim.Leave();
    SetHighlighted(false);
    if (_w.btnClaim != nullptr) {
        _w.btnClaim->SetInteractable(false);
    }
    if (_w.claimedStamp == nullptr) {
        return;
    }
    _w.claimedStamp->SetActive(true);
    // Set to full scale first, so a stamp shown without the animation has its normal size.
    _w.claimedStamp->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (playAnimation && _w.stampAnimation != nullptr) {
        _w.stampAnimation->OpenPanel();
    }
}

void DailyRewardsSlot::SetClaimReward(std::function<void()> onClaim) {
    // Refresh may offer the same day again; without this, one press could run two handlers.
    _claim.Leave();
    if (_w.btnClaim == nullptr) {
        return;
    }
    _w.btnClaim->SetInteractable(true);
    _claim = _w.btnClaim->OnClick.Subscribe(std::move(onClaim));
    // Reached only with a button, so a tile that cannot be pressed is not lit up here.
    SetHighlighted(true);
}

void DailyRewardsSlot::SetNextDay() {
    _claim.Leave();
    SetHighlighted(false);
    if (_w.btnClaim != nullptr) {
        _w.btnClaim->SetInteractable(false);
    }
}

bool DailyRewardsSlot::IsClaimable() const {
    // An enabled button alone is not enough: a handler must be subscribed too, or a press would
    // pay nothing.
    return _w.btnClaim != nullptr && _w.btnClaim->IsInteractableSelf() && _claim.Active();
}

bool DailyRewardsSlot::IsStamped() const {
    return _w.claimedStamp != nullptr && _w.claimedStamp->IsActiveSelf();
}

bool DailyRewardsSlot::IsHighlighted() const {
    return _w.todayGlow != nullptr && _w.todayGlow->IsActiveSelf();
}

void DailyRewardsSlot::SetHighlighted(bool highlighted) {
    if (_w.todayGlow != nullptr) {
        _w.todayGlow->SetActive(highlighted);
    }
}

}  // namespace Mirewick
