/*
 * Keeps three flags, each fed by its own channel, and hides the interface root while at least one
 * is set. The direct channel bypasses the flags and leaves them unchanged.
 */
#include "ui/MainUIController.h"

#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"

namespace Mirewick {

void MainUIController::Initialize() {
    // A repeated call replaces the earlier subscriptions instead of adding to them.
    _subscriptions.clear();
    _subscriptions.push_back(StaticEventsManager::OnEditingModeStateChanged.Subscribe([this](bool state) {
        isOnEditing = state;
        CheckingShowUI();
    }));
    _subscriptions.push_back(StaticEventsManager::OnLandscapingMode.Subscribe([this](bool state) {
        isOnLandscaping = state;
        CheckingShowUI();
    }));
    _subscriptions.push_back(StaticEventsManager::OnPlayerUnderTutorialState.Subscribe([this](bool state) {
        isOnPlayerTutorial = state;
        CheckingShowUI();
    }));
    _subscriptions.push_back(
        StaticEventsManager::ShowMainUIState.Subscribe([this](bool show) { HideMainUI(!show); }));
}

void MainUIController::HideMainUI(bool state) {
    // Recorded even without a root, so IsShowing reports the last request.
    _showing = !state;
    if (_ui) {
        _ui->SetActive(!state);
    }
}

void MainUIController::CheckingShowUI() {
    HideMainUI(isOnEditing || isOnLandscaping || isOnPlayerTutorial);
}

}  // namespace Mirewick
