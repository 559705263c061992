/*
 * Turns the back key into an exit prompt and the app's pause and resume into away and back events
 * for the rest of the game. The pause side is joined from creation, while the back key stays
 * ignored until `Initialize` has run. A press first goes to the `BackKeyStack`, then to the three
 * mode flags, and opens the prompt only if neither takes it. Confirming leads to `SaveAndExit`,
 * cancelling to `SetActivePrompt(false)`.
 */
#include "core/ExitGameListener.h"

#include "core/BackKeyStack.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick::World {

void ExitGameListener::OnCreate() {
    if (_ui) {
        _ui->SetActive(false);
    }
    JoinAppNotifications();
}

void ExitGameListener::OnFirstFrame() {
    // The input service may be set up after the scene was built.
    JoinAppNotifications();
}

void ExitGameListener::OnDestroy() {
    _pauseSubscription.Leave();
    _resumeSubscription.Leave();
}

Engine::Input* ExitGameListener::GetInput() const {
    return GetScene().Service<Engine::Input>();
}

void ExitGameListener::JoinAppNotifications() {
    Engine::Input* input = GetInput();
    // An active pause subscription means both were joined already, so the second call from
    // `OnFirstFrame` adds nothing when `OnCreate` found the input service.
    if (input == nullptr || _pauseSubscription.Active()) {
        return;
    }
    _pauseSubscription = input->OnPause.Subscribe([] { StaticEventsManager::OnPlayerAFK.Invoke(); });
    _resumeSubscription =
        input->OnResume.Subscribe([] { StaticEventsManager::OnPlayerBackFromAFK.Invoke(); });
}

void ExitGameListener::Initialize() {
    // Each flag holds the last value its channel sent since this call and starts as false.
    _editingSubscription = StaticEventsManager::OnEditingModeStateChanged.Subscribe(
        [this](bool state) { isEditingMode = state; });
    _panelSubscription = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
        [this](bool state) { isPanelActive = state; });
    _landscapingSubscription =
        StaticEventsManager::OnLandscapingMode.Subscribe([this](bool state) { isLandscapingMode = state; });

    // Starts from an empty list, so a repeated call does not pile up entries from the earlier one.
    _buttonSubscriptions.clear();
    if (_confirmExitButton) {
        _buttonSubscriptions.push_back(_confirmExitButton->OnClick.Subscribe([this] { SaveAndExit(); }));
    }
    for (Engine::UiButton* cancel : _cancelExitButtons) {
        if (cancel) {
            _buttonSubscriptions.push_back(cancel->OnClick.Subscribe([this] { SetActivePrompt(false); }));
        }
    }
    _initialized = true;
}

void ExitGameListener::OnUpdate(float) {
    if (!_initialized) {
        return;
    }
    Engine::Input* input = GetInput();
    if (input == nullptr || !input->BackPressed()) {
        return;
    }
    // The topmost open panel or prompt closes first (on this prompt: stay). Only the bare town
    // offers to leave; a busy town whose panel is not on the stack keeps the old refusal.
    if (auto* stack = GetScene().Service<BackKeyStack>(); stack && stack->CloseTopmost()) {
        return;
    }
    if (isEditingMode || isPanelActive || isLandscapingMode) {
        return;
    }
    SetActivePrompt(true);
}

// Without a panel object the answer comes from the flag that `SetActivePrompt` keeps.
bool ExitGameListener::IsPromptShowing() const {
    return _ui ? _ui->IsActiveSelf() : _promptShowing;
}

void ExitGameListener::SetActivePrompt(bool state) {
    if (const SO_ID* sfx = state ? _sfxOnOpenUI : _sfxOnCloseUI) {
        StaticEventsManager::PlaySoundEffect.Invoke(sfx);
    }
    // The listener hears its own message through `_panelSubscription`, so after `Initialize` the
    // open prompt sets `isPanelActive` and closing it clears the flag again.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    _promptShowing = state;
    if (_ui) {
        _ui->SetActive(state);
    }
    // Played once the prompt shows: the pop is a routine of a widget under it.
    if (state && _animationPanel) {
        _animationPanel();
    }
}

void ExitGameListener::SaveAndExit() {
    Engine::Log::Info("saving the town before quitting");
    // The order matters: the player data is handed over first, then the store is written, then the
    // app ends. An empty handler skips the first step only.
    if (PlayerDataEvents::SaveAllData) {
        PlayerDataEvents::SaveAllData();
    } else {
        Engine::Log::Error("quitting before the player data was loaded: nothing to save");
    }

    const bool written = _flushSaveStore ? _flushSaveStore() : StaticJsonPrefs::FlushCachedData();
    // A failed write is logged but does not stop the exit.
    if (!written) {
        Engine::Log::Error("the save files could not all be written before quitting");
    }

    if (_quitApplication) {
        _quitApplication();
    } else {
        Engine::Log::Error("no way to end the app was given to the exit prompt");
    }
}

}  // namespace Mirewick::World
