#pragma once

#include "ads/WatchingAdsPrompt.h"

namespace Engine {
class SceneObject;
}

/// Builds the watch-an-ad prompt in the look of the game's system prompts: a cream panel over
/// the dimmed town with its question, a line saying why no video can be watched just now (a
/// pause, no video ready), the tickets in the backpack, and the two choices side by side.
///
/// Stable names: `_watchAdsPrompt` (hidden), `_watchAdsPrompt_panel`, `_watchAdsButton`,
/// `_skipAdsButton`, `_closePromptAdsButton`, `_adsStateText`, `_adsTicketText`.
class WatchingAdsPromptView {
public:
    /// Over the skip-time prompt that opens it, under the exit prompt.
    static constexpr int SORT_ORDER = 795;

    struct Built {
        WatchingAdsPrompt::Authored authored;
        Engine::SceneObject* panel = nullptr;
    };

    WatchingAdsPromptView() = delete;

    /// The widgets; the caller adds the ticket cost and the sounds.
    static Built Build(Engine::SceneObject& parent);
};
