/*
 * Holds one pending removal while the player decides. Ask stores the action and shows the prompt;
 * the confirm button runs the action after closing, and the cancel button drops it. Opening and
 * closing are both announced through OnPanelActiveStateChange.
 */
#include "buildings/RemovalConfirmPrompt.h"

#include "core/StaticEventsManager.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

RemovalConfirmPrompt::RemovalConfirmPrompt(Engine::SceneObject* root, Engine::UiText* question,
                                           Engine::UiButton* confirm, Engine::UiButton* cancel)
    : _root(root), _question(question), _confirm(confirm), _cancel(cancel) {}

void RemovalConfirmPrompt::OnCreate() {
    if (_root) {
        // Hidden directly rather than through Close, so no closing event goes out for a prompt
        // that was never opened.
        _root->SetActive(false);
    }
    if (_confirm) {
        _confirmAction = _confirm->OnClick.Subscribe([this] {
            // Taken first: closing clears it, and the removal may open other panels.
            std::function<void()> remove = std::move(_remove);
            Close();
            if (remove) {
                remove();
            }
        });
    }
    if (_cancel) {
        _cancelAction = _cancel->OnClick.Subscribe([this] { Close(); });
    }
}

void RemovalConfirmPrompt::Ask(const std::string& what, std::function<void()> remove) {
    // A second Ask before an answer replaces the first action, which then never runs.
    _remove = std::move(remove);
    if (_question) {
        _question->SetText(what.empty() ? Tr("Remove it?") : TrFormat("Remove {0}?", {what}));
    }
    if (_openingAnimation) {
        _openingAnimation();
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    if (_root) {
        _root->SetActive(true);
    }
}

bool RemovalConfirmPrompt::IsShowing() const {
    return _root && _root->IsActiveSelf();
}

void RemovalConfirmPrompt::Close() {
    _remove = nullptr;
    // The active check keeps a repeated Close from announcing the closing twice; the pending
    // action is dropped regardless.
    if (_root && _root->IsActiveSelf()) {
        _root->SetActive(false);
        StaticEventsManager::OnPanelActiveStateChange.Invoke(false);
    }
}

}  // namespace Mirewick
