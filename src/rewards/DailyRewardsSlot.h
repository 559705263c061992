#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {

class TweenAnimationPanel;

/// One day's tile on the daily reward panel: the reward's picture, "Day " and the day's number,
/// "x" and the amount, a claim button that is live only on the day that can be claimed (ringed
/// and glowing then, so the player sees where to tap), and the stamp that marks a claimed day.
class DailyRewardsSlot : public Engine::Component {
public:
    static constexpr const char* DAY_STR = TrMark("Day ");
    static constexpr const char* REWARD_STR = TrMark("x");

    struct Widgets {
        Engine::UiImage* icon = nullptr;
        Engine::UiButton* btnClaim = nullptr;
        Engine::UiText* txtDay = nullptr;
        Engine::UiText* txtRewardAmout = nullptr;
        /// Hidden until the day is claimed.
        Engine::SceneObject* claimedStamp = nullptr;
        /// The stamp's punch-in, played when the player claims the day.
        TweenAnimationPanel* stampAnimation = nullptr;
        /// The ring that marks the day to claim now; shown only while the tile is claimable.
        Engine::SceneObject* todayGlow = nullptr;
    };

    explicit DailyRewardsSlot(Widgets widgets) : _w(widgets) {}

    /// Fills the tile and hides the stamp.
    void SetReward(const std::string& icon, std::int32_t dayIdx, std::int32_t amount);
    /// Disables the claim button and shows the stamp, punched in when `playAnimation`.
    void SetClaimed(bool playAnimation);
    /// Makes the tile claimable: the button, enabled, runs only `onClaim`.
    void SetClaimReward(std::function<void()> onClaim);
    /// A day still to come: nothing to press.
    void SetNextDay();

    bool IsClaimable() const;
    /// True while the tile wears the ring of the day to claim.
    bool IsHighlighted() const;
    bool IsStamped() const;
    const Widgets& GetWidgets() const { return _w; }

protected:
    void OnDestroy() override { _claim.Leave(); }

private:
    void SetHighlighted(bool highlighted);

    Widgets _w;
    Engine::Subscription _claim;
};

}  // namespace Mirewick
