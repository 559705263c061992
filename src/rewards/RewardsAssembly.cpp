#include "rewards/RewardsAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/TownSaveKeys.h"
#include "engine/AppFolders.h"
#include "engine/Log.h"
#include "engine/PreferencesFile.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/WorkerPool.h"
#include "engine/audio/AudioSynth.h"
#include "persistence/StaticJsonPrefs.h"
#include "rewards/BeaconFileService.h"
#include "rewards/BeaconHttpService.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/DailyRewardPanelView.h"
#include "rewards/DailyRewardsContentSection.h"
#include "rewards/EventManager.h"
#include "rewards/ExternalCaller.h"
#include "rewards/PlayerDailyRewardData.h"
#include "ui/MainInterfaceView.h"

namespace Mirewick {

std::unique_ptr<Engine::PreferencesFile> RewardsAssembly::OpenPreferences(const Engine::Settings& settings) {
    const std::string path = settings.prefsFile.empty()
                                 ? Engine::AppFolders::ConfigDir() + "/preferences.json"
                                 : settings.prefsFile;
    auto preferences = std::make_unique<Engine::PreferencesFile>(path);
    const Engine::PreferencesFile::LoadResult loaded = preferences->Load();
    using State = Engine::PreferencesFile::LoadResult::State;
    if (loaded.state == State::MovedAside) {
        Engine::Log::Warning(loaded.error + "; kept as " + loaded.movedTo + ", starting with no preferences");
    } else if (loaded.state == State::Damaged) {
        Engine::Log::Warning(loaded.error + "; preferences are kept in memory only this time");
    }
    return preferences;
}

std::shared_ptr<IBeaconService> RewardsAssembly::MakeService(const Engine::Settings& settings,
                                                             const std::string& dataDir,
                                                             Engine::WorkerPool* pool) {
    switch (settings.analytics) {
        case Engine::Settings::Analytics::File:
            return std::make_shared<BeaconFileService>(dataDir + "/" + BeaconFileService::FILE_NAME, pool);
        case Engine::Settings::Analytics::Http:
            return std::make_shared<BeaconHttpService>(settings.analyticsUrl);
        case Engine::Settings::Analytics::Off:
            break;
    }
    return nullptr;
}

void RewardsAssembly::BuildLifetimeEvents(AssemblyContext& ctx) {
    // Kept by the registry, which outlives the scene: the counters save into it until the end.
    Engine::PreferencesFile& preferences = ctx.registry.Keep(OpenPreferences(ctx.settings));
    Engine::SceneObject& managers = ctx.Managers();
    ctx.registry.Provide(managers.CreateChild("EventManager").AddComponent<EventManager>(&preferences));
    // The counters are read before any manager starts, so a count reported before the milestones
    // load theirs (or in a game without them) is added to the stored ones instead of replacing
    // them. The milestones ask again when they load; reading twice changes nothing.
    ctx.startup.Register("StaticEventManager.LoadCommonEventData",
                         [] { EventManager::LoadCommonEventData(); });
    ctx.registry.Provide(
        managers.CreateChild("ExternalCaller")
            .AddComponent<ExternalCaller>(MakeService(ctx.settings, StaticJsonPrefs::DataFolder(),
                                                      ctx.scene.Service<Engine::WorkerPool>())));
}

void RewardsAssembly::BuildDailyReward(AssemblyContext& ctx) {
    // The day of the cycle and the last claim go with the town the rewards were paid into; a new
    // town begins at the first day. The lifetime counters live outside the save and stay.
    if (auto* townKeys = ctx.registry.Find<TownSaveKeys>()) {
        townKeys->ClaimKey(PlayerDailyRewardData::PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY);
        townKeys->ClaimKey(PlayerDailyRewardData::PLAYER_DAILY_REWARD_COUNTER_DATA_KEY);
    }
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
