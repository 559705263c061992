#pragma once

#include <functional>

#include "engine/Component.h"

#include "engine/Channel.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

/// The panel the game clock shows while it cannot reach the server time. Start-up cannot go on
/// without that time, so the prompt offers only two ways forward: retry (the clock keeps trying
/// every few seconds anyway, so retry just hides the panel) and quit, which ends the app even
/// while the loading screen is still up.
///
/// Installs its show/hide operation as `StaticEventsManager::ShowConnectionFailedPrompt` on
/// creation and takes it back when destroyed. The panel starts hidden.
class ConnectionProblemPrompt : public Engine::Component {
public:
    using QuitApplication = std::function<void()>;

    ConnectionProblemPrompt() = default;
    ConnectionProblemPrompt(Engine::SceneObject* ui, Engine::UiButton* retryButton,
                            Engine::UiButton* quitButton)
        : _ui(ui), _retryButton(retryButton), _quitButton(quitButton) {}

    /// How the app ends; the scene assembly provides it.
    void SetQuitApplication(QuitApplication quit) { _quitApplication = std::move(quit); }

    /// Shows or hides the panel. Hiding a panel that is not showing does nothing: the clock
    /// hides it after every successful fetch, and announcing a closed panel then would clear
    /// the busy state of whatever panel the player has open.
    void SetActivePrompt(bool state);
    /// The retry button.
    void Retry() { SetActivePrompt(false); }
    /// The quit button.
    void QuitGame();

    bool IsPromptShowing() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct PromptEntry {
        ConnectionProblemPrompt* owner;
        void operator()(bool state) const { owner->SetActivePrompt(state); }
    };

    Engine::SceneObject* _ui = nullptr;
    Engine::UiButton* _retryButton = nullptr;
    Engine::UiButton* _quitButton = nullptr;
    Engine::Subscription _retrySubscription;
    Engine::Subscription _quitSubscription;
    bool _promptShowing = false;
    QuitApplication _quitApplication;
};
