#include "rewards/RewardsAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/DailyRewardPanelView.h"
#include "rewards/DailyRewardsContentSection.h"
#include "ui/MainInterfaceView.h"

namespace Mirewick {

void RewardsAssembly::BuildDailyReward(AssemblyContext& ctx) {
    const auto& mainWidgets = ctx.registry.Require<MainInterfaceView::Widgets>();
    auto daily = DailyRewardPanelView::Build(ctx.Canvas(), mainWidgets.openDailyRewardButton,
                                             mainWidgets.dailyRewardRedDot);
    daily.dailyRewardsDatas = ctx.content.Require<DailyRewardsContentSection>().DayPointers();
    daily.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    daily.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    daily.sfxOnClaimDailyReward = ctx.Sound(Engine::AudioSynth::REWARD_CHIME);
    ctx.registry.Provide(ctx.Managers().AddComponent<DailyRewardManager>(std::move(daily)));
    ctx.CloseOnBackKey("_closePanelButton");
}

}  // namespace Mirewick
