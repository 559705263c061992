#include "ui/WarningPrompt.h"

#include "core/InteruptQueueSeat.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "persistence/StaticJsonPrefs.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick {

void WarningPrompt::OnFirstFrame() {
    const bool stored = StaticJsonPrefs::HasKey(Save_Dont_Show_Data_Key);
    dontShowAgain = StaticJsonPrefs::GetInt(Save_Dont_Show_Data_Key, FALSE_VALUE_INT) == TRUE_VALUE_INT;
    if (_refs.checkMark != nullptr) {
        _refs.checkMark->SetActive(dontShowAgain);
    }
    if (_refs.dontShowAgainButton != nullptr) {
        _subscriptions.push_back(
            _refs.dontShowAgainButton->OnClick.Subscribe([this] { SetDontShowAgain(); }));
    }
    if (_refs.closeButton != nullptr) {
        _subscriptions.push_back(_refs.closeButton->OnClick.Subscribe([this] { SetActivePrompt(false); }));
    }
    if (!stored) {
        _decided = true;  // a new player: the opening tutorial queues it at its end
        return;
    }
    if (!dontShowAgain) {
        _decided = true;
        Enqueue();
        return;
    }
    StartRoutine(QueueOnAnotherDay());
}

Engine::Routine WarningPrompt::QueueOnAnotherDay() {
    co_await Engine::WaitUntil{[] {
        const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
        return clock != nullptr && clock->IsInitializeData();
    }};
    const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
    // Ticked means "not again today": any other calendar day shows it, a clock put back included,
    // since seeing a notice once more costs the player nothing.
    if (clock->CurrentTime_DateTime().Date() != clock->LastPlayerLoginBefore().Date()) {
        Enqueue();
    }
    _decided = true;
}

void WarningPrompt::Enqueue() {
    _seat.Take(this, "the warning prompt");
}

void WarningPrompt::OpenWarningPromtAfterTutorial() {
    Enqueue();
}

void WarningPrompt::StartInteruptAction() {
    _seat.Leave();
    SetActivePrompt(true);
    _isInteruptCompleted = true;
}

void WarningPrompt::SetActivePrompt(bool state) {
    if (!state) {
        StaticJsonPrefs::SetInt(Save_Dont_Show_Data_Key, dontShowAgain ? TRUE_VALUE_INT : FALSE_VALUE_INT);
        StaticJsonPrefs::SaveCachedData();
    }
    StaticEventsManager::PlaySoundEffect.Invoke(state ? _refs.sfxOpenPanel : _refs.sfxClosePanel);
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_refs.ui != nullptr) {
        _refs.ui->SetActive(state);
    }
    // The opening animation runs on the panel's own object, which cannot start it while hidden.
    if (state && _refs.animPanel) {
        _refs.animPanel();
    }
}

void WarningPrompt::SetDontShowAgain() {
    dontShowAgain = !dontShowAgain;
    if (_refs.checkMark != nullptr) {
        _refs.checkMark->SetActive(dontShowAgain);
    }
}

}  // namespace Mirewick
