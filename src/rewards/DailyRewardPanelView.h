#pragma once

#include "engine/ObjectTemplate.h"
#include "rewards/DailyRewardManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {

/// Builds the daily reward panel in the game's look: the town dimmed behind a wooden board with
/// the days of the cycle as tiles, four to a row, the last day in gold.
///
/// `Build` fills the widget references of a `DailyRewardManager::References`; the scene assembly
/// adds the days and the sounds, then makes the manager. Stable names: `DailyRewardPanel`,
/// `_closePanelButton` (under `DailyRewardBoard`), `DailyRewardsSlot_<day>` with `_btnClaim`,
/// `_txtDay`, `_txtRewardAmout`, `_icon` and `claimedStamp` inside.
class DailyRewardPanelView {
public:
    /// Above the main interface and the other panels a player opens, below system prompts.
    static constexpr int SORT_ORDER = 30;

    DailyRewardPanelView() = delete;

    /// The panel under `parent` (hidden), opened by `openPanelButton` with its red dot (both on
    /// the main interface; either may be null).
    static DailyRewardManager::References Build(Engine::SceneObject& parent,
                                                Engine::UiButton* openPanelButton,
                                                Engine::SceneObject* redDot);

    /// A day's tile; `last` gives the cycle's final day its golden look.
    static Engine::ObjectTemplate SlotTemplate(bool last);
};

}  // namespace Mirewick
