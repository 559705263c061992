#pragma once

namespace Mirewick {
class AssemblyContext;
}

/// The rewarded ads' part of the scene: the desktop's own ad service and its overlay, the
/// `GlimmerAds` wrapper set up from the build's settings, and the watch-an-ad prompt with the
/// ticket from "ads.json". Provides the `WatchingAdsPrompt`.
class AdsAssembly {
public:
    AdsAssembly() = delete;

    /// After the skip-time prompt, which opens the watch-an-ad prompt.
    static void BuildRewardedAds(Mirewick::AssemblyContext& ctx);
};
