#pragma once

namespace Mirewick {

class AssemblyContext;

/// The rewards' part of the scene: the daily reward panel, opened from the main interface's
/// daily button and by itself on a new day. Provides its `DailyRewardManager`.
class RewardsAssembly {
public:
    RewardsAssembly() = delete;

    /// Needs the main interface's buttons (`MainInterfaceView::Widgets`).
    static void BuildDailyReward(AssemblyContext& ctx);
};

}  // namespace Mirewick
