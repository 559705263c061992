#pragma once

#include <functional>
#include <string>

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
}  // namespace Engine

namespace Mirewick {

/// Asks before a building or decoration is removed, naming it ("Remove Lily Cafe?"): a removal
/// cannot be undone, and the remove button sits next to move. "Remove" does it, "Keep" (or the
/// back key) closes the prompt and keeps the object.
class RemovalConfirmPrompt : public Engine::Component {
public:
    RemovalConfirmPrompt(Engine::SceneObject* root, Engine::UiText* question, Engine::UiButton* confirm,
                         Engine::UiButton* cancel);

    /// Shows the prompt for `what`; `remove` runs on confirmation only.
    void Ask(const std::string& what, std::function<void()> remove);
    bool IsShowing() const;

    /// Runs when the prompt opens (the panels' opening animation).
    void SetOpeningAnimation(std::function<void()> open) { _openingAnimation = std::move(open); }

protected:
    void OnCreate() override;

private:
    void Close();

    Engine::SceneObject* _root;
    Engine::UiText* _question;
    Engine::UiButton* _confirm;
    Engine::UiButton* _cancel;
    std::function<void()> _remove;
    std::function<void()> _openingAnimation;
    Engine::Subscription _confirmAction;
    Engine::Subscription _cancelAction;
};

}  // namespace Mirewick
