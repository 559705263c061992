/*
 * Polls the save store's failure count and shows a panel at most once per run of failed saves. A
 * new failure goes through the interrupt queue when a handler is set, otherwise straight to the
 * panel. Opening and closing the panel are announced as a pair of panel state events.
 */
#include "persistence/SaveProblemPrompt.h"

#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

std::string SaveProblemPrompt::MessageFor(const std::string& reason) {
    // The system's reason is not translated: it is what the player can look up.
    return reason.empty()
               ? Tr("Your town could not be saved. Your saved files are kept, and the game keeps trying.")
               : TrFormat(
                     "Your town could not be saved ({0}). Your saved files are kept, and the game keeps "
                     "trying.",
                     {reason});
}

void SaveProblemPrompt::OnCreate() {
    if (_ui) {
        _ui->SetActive(false);
    }
    if (_closeButton) {
        _closeSubscription = _closeButton->OnClick.Subscribe([this] { ClosePrompt(); });
    }
    // Failures counted before creation raise no prompt; only a later change of the count does.
    _seenFailures = StaticJsonPrefs::FailedSaveCount();
}

void SaveProblemPrompt::OnUpdate(float) {
    if (!StaticJsonPrefs::LastSaveFailed()) {
        _toldOfThisRun = false;
    }
    const int failures = StaticJsonPrefs::FailedSaveCount();
    if (failures == _seenFailures) {
        return;
    }
    _seenFailures = failures;
    // A failure already followed by a successful save is counted as seen but not shown.
    if (_toldOfThisRun || !StaticJsonPrefs::LastSaveFailed()) {
        return;
    }
    // Set before the check below, so a prompt still queued or open from an earlier run also covers
    // this one.
    _toldOfThisRun = true;
    if (_queued || IsPromptShowing()) {
        return;
    }
    if (StaticPlayerInteruptEvents::AddToQueue) {
        // Set before the call: if the handler starts the case at once, `StartInteruptAction`
        // clears the flag, and setting it afterwards would block later prompts.
        _queued = true;
        StaticPlayerInteruptEvents::AddToQueue(this);
    } else {
        StartInteruptAction();
    }
}

bool SaveProblemPrompt::IsPromptShowing() const {
    return _ui && _ui->IsActiveSelf();
}

void SaveProblemPrompt::StartInteruptAction() {
    _queued = false;
    if (_messageText) {
        _messageText->SetText(MessageFor(StaticJsonPrefs::LastSaveReason()));
    }
    Engine::Log::Info("telling the player that the town could not be saved");
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    if (_ui) {
        _ui->SetActive(true);
    }
}

void SaveProblemPrompt::ClosePrompt() {
    // A second close must not send another false event.
    if (!IsPromptShowing()) {
        return;
    }
    if (_ui) {
        _ui->SetActive(false);
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);
    _completed = true;
}

}  // namespace Mirewick
