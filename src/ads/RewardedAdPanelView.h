#pragma once

#include "ads/LocalRewardedAdService.h"

namespace Engine {
class SceneObject;
}

/// Builds the desktop ad service's overlay: the clip over the whole screen, above the loading
/// screen that covers the game meanwhile, with the "Ad" tag, the time until the reward and a
/// close button along the top and the advertised drink's name at the bottom.
///
/// Stable names: `_rewardedAdPanel` (hidden until an ad shows), `_rewardedAdPicture`, `_adTag`,
/// `_adCountdownText`, `_closeAdButton`.
class RewardedAdPanelView {
public:
    /// Over the loading screen (900), under the connection prompt (950).
    static constexpr int SORT_ORDER = 920;

    RewardedAdPanelView() = delete;

    static LocalRewardedAdService::Widgets Build(Engine::SceneObject& parent);
};
