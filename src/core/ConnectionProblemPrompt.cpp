/*
 * Shows and hides the connection panel and announces each change to the rest of the game. The
 * installed entry and the retry button both end in `SetActivePrompt`, while quitting goes through
 * the callback given by the scene assembly.
 */
#include "core/ConnectionProblemPrompt.h"

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"

using Mirewick::StaticEventsManager;

void ConnectionProblemPrompt::OnCreate() {
    if (_ui) {
        _ui->SetActive(false);
    }
    // A named functor instead of a lambda, so that `OnDestroy` can get it back with `target` and
    // see whose it is. A prompt installed later by another object is thus left in place.
    StaticEventsManager::ShowConnectionFailedPrompt = PromptEntry{this};
    if (_retryButton) {
        _retrySubscription = _retryButton->OnClick.Subscribe([this] { Retry(); });
    }
    if (_quitButton) {
        _quitSubscription = _quitButton->OnClick.Subscribe([this] { QuitGame(); });
    }
}

void ConnectionProblemPrompt::OnDestroy() {
    const auto* installed = StaticEventsManager::ShowConnectionFailedPrompt.target<PromptEntry>();
    if (installed != nullptr && installed->owner == this) {
        StaticEventsManager::ShowConnectionFailedPrompt = nullptr;
    }
}

bool ConnectionProblemPrompt::IsPromptShowing() const {
    return _ui ? _ui->IsActiveSelf() : _promptShowing;
}

void ConnectionProblemPrompt::SetActivePrompt(bool state) {
    // Only hiding is filtered; showing a visible panel announces it again.
    if (!state && !IsPromptShowing()) {
        return;
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    _promptShowing = state;
    if (_ui) {
        _ui->SetActive(state);
    }
}

void ConnectionProblemPrompt::QuitGame() {
    Engine::Log::Info("quitting from the connection prompt");
    if (_quitApplication) {
        _quitApplication();
    } else {
        Engine::Log::Error("no way to end the app was given to the connection prompt");
    }
}
