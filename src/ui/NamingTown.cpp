#include "ui/NamingTown.h"

#include <utility>

#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTextInput.h"

namespace Mirewick {

NamingTown::NamingTown(Authored authored) : _a(std::move(authored)) {}

void NamingTown::OnCreate() {
    if (_a.ui) {
        _a.ui->SetActive(false);
    }
}

void NamingTown::Initialize() {
    _subscriptions.clear();
    _subscriptions.push_back(StaticEventsManager::NamingTown.Subscribe([this] { SetActive(true); }));
    _subscriptions.push_back(
        StaticEventsManager::SetWorldName.Subscribe([this](const std::string& name) { worldName = name; }));
    if (_a.confirmButton) {
        _subscriptions.push_back(_a.confirmButton->OnClick.Subscribe([this] { OnConfirmName(); }));
    }
    if (_a.suggestButton) {
        _subscriptions.push_back(_a.suggestButton->OnClick.Subscribe([this] { SuggestName(); }));
    }
    if (_a.closeButton) {
        _subscriptions.push_back(_a.closeButton->OnClick.Subscribe([this] { SetActive(false); }));
    }
}

void NamingTown::SetActive(bool state) {
    if (state == _showing) {
        return;
    }
    if (state && _a.inputField) {
        _a.inputField->SetTextWithoutNotify(worldName);
    }
    if (_a.ui) {
        _a.ui->SetActive(state);
    }
    _showing = state;
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
}

void NamingTown::SuggestName() {
    if (_a.suggestedNames.empty() || !_a.inputField) {
        return;
    }
    // The current name is skipped, so every press changes the field.
    for (std::size_t tries = 0; tries < _a.suggestedNames.size(); ++tries) {
        const std::string& name = _a.suggestedNames[nextSuggestion++ % _a.suggestedNames.size()];
        if (name != _a.inputField->Text()) {
            _a.inputField->SetText(name);
            return;
        }
    }
}

void NamingTown::OnConfirmName() {
    const std::string name = _a.inputField ? _a.inputField->Text() : std::string();
    if (name.empty()) {
        return;
    }
    if (_a.sfxOnConfirmName) {
        StaticEventsManager::PlaySoundEffect.Invoke(_a.sfxOnConfirmName);
    }
    // Closed first: whoever hears the new name may open a panel of its own.
    SetActive(false);
    StaticEventsManager::OnChangeWorldName.Invoke(name);
}

}  // namespace Mirewick
