/*
 * Wires the rewarded ads together in dependency order: the local service with its overlay, then
 * the wrapper that drives it, then the prompt that offers an ad or a ticket. Settings supply the
 * service's behaviour, the identifiers and the placements, while the loaded content supplies the
 * ticket's cost. The wrapper and the prompt go into the registry; the service does not, and is
 * reached through the wrapper's pointer.
 */
#include "ads/AdsAssembly.h"

#include "ads/AdsContentSection.h"
#include "ads/GlimmerAds.h"
#include "ads/LocalRewardedAdService.h"
#include "ads/RewardedAdPanelView.h"
#include "ads/WatchingAdsPrompt.h"
#include "ads/WatchingAdsPromptView.h"
#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/UiKit.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSynth.h"

void AdsAssembly::BuildRewardedAds(Mirewick::AssemblyContext& ctx) {
    const Engine::Settings& settings = ctx.settings;

    // On the desktop the advertising service is the game's own.
    LocalRewardedAdService::Authored service;
    // An unknown name is logged and leaves the authored default behaviour in place, so a typing
    // error in the settings does not stop the scene from being built.
    if (auto behaviour = LocalRewardedAdService::ParseBehaviour(settings.adsService)) {
        service.behaviour = *behaviour;
    } else {
        Engine::Log::Error("unknown ad service behaviour \"" + settings.adsService +
                           "\"; ads behave normally");
    }
    // Both platforms' placements are registered, because the wrapper picks one by platform and the
    // service refuses to load a name that is not in this list.
    service.placements = {settings.adsPlacementAndroid, settings.adsPlacementIos};
    service.widgets = RewardedAdPanelView::Build(ctx.Canvas());
    auto& adService = ctx.Managers()
                          .CreateChild("LocalRewardedAdService")
                          .AddComponent<LocalRewardedAdService>(std::move(service));
    ctx.CloseOnBackKey("_closeAdButton");

    GlimmerAds::Authored wrapper;
    // A plain pointer without ownership: the service component has to stay in place for as long as
    // the wrapper may call it.
    wrapper.service = &adService;
    wrapper.isTesting = settings.adsTestMode;
    wrapper.androidID = settings.adsGameIdAndroid;
    wrapper.iosID = settings.adsGameIdIos;
    wrapper.androidRewardID = settings.adsPlacementAndroid;
    wrapper.iosRewardID = settings.adsPlacementIos;
    // After the service's object, so that the service is created first.
    ctx.registry.Provide(
        ctx.Managers().CreateChild("GlimmerAds").AddComponent<GlimmerAds>(std::move(wrapper)));

    WatchingAdsPromptView::Built prompt = WatchingAdsPromptView::Build(ctx.Canvas());
    // Without a usable ticket in the content, the prompt keeps the cost it was built with.
    if (const auto& ticket = ctx.content.Require<AdsContentSection>().TicketCost()) {
        prompt.authored.playerAdsTicketCost = *ticket;
    }
    prompt.authored.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    prompt.authored.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    auto& watchingAds =
        ctx.Managers().CreateChild("WatchingAdsPrompt").AddComponent<WatchingAdsPrompt>(prompt.authored);
    if (const auto* opening = ctx.registry.Find<Mirewick::UiKit::OpeningAnimation>()) {
        watchingAds.SetOpeningAnimation(opening->attach(*prompt.panel));
    }
    ctx.registry.Provide(watchingAds);
    ctx.CloseOnBackKey("_closePromptAdsButton");
}
