#pragma once

#include <functional>

#include "engine/Channel.h"
#include "engine/Component.h"

#include <vector>

namespace Engine {
class Input;
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
}

namespace Mirewick::World {

/// The way out of the game and the app's trips to the background.
///
/// The back key (escape on desktop) opens an exit confirmation, but only while the player is
/// free: no panel open, not editing, not drawing ponds. The prompt itself counts as an open
/// panel, so a second press does nothing. Confirming saves everything, writes the save files at
/// once and ends the app; the files are complete before it ends.
///
/// Pause and resume of the app become `OnPlayerAFK` and `OnPlayerBackFromAFK`, from creation on,
/// so the clock and the audio hear about every trip to the background.
///
/// The prompt panel starts hidden. It must not be the listener's own object, which has to stay
/// active to hear the back key.
class ExitGameListener : public Engine::Component {
public:
    /// Writes the save files now; true when they were all written.
    using FlushSaveStore = std::function<bool()>;
    using QuitApplication = std::function<void()>;

    ExitGameListener() = default;
    ExitGameListener(Engine::SceneObject* ui, const SO_ID* sfxOnOpenUI, const SO_ID* sfxOnCloseUI)
        : _ui(ui), _sfxOnOpenUI(sfxOnOpenUI), _sfxOnCloseUI(sfxOnCloseUI) {}

    /// The confirm button and every way to dismiss the prompt; wired by `Initialize`.
    void SetButtons(Engine::UiButton* confirmExitButton, std::vector<Engine::UiButton*> cancelExitButtons) {
        _confirmExitButton = confirmExitButton;
        _cancelExitButtons = std::move(cancelExitButtons);
    }
    /// Plays the panel's opening animation each time the prompt shows (`TweenAnimationPanel`).
    void SetOpeningAnimation(std::function<void()> openPanel) { _animationPanel = std::move(openPanel); }
    /// The store's own synchronous write unless replaced.
    void SetFlushSaveStore(FlushSaveStore flush) { _flushSaveStore = std::move(flush); }
    /// How the app ends; the scene assembly provides it.
    void SetQuitApplication(QuitApplication quit) { _quitApplication = std::move(quit); }

    /// Joins the editing, panel and landscaping channels and wires the buttons. The back key is ignored until
    /// then: the prompt's buttons would not work before the save is loaded.
    void Initialize();

    /// Shows or hides the exit prompt.
    void SetActivePrompt(bool state);
    /// The confirm button: save everything, write the files, quit.
    void SaveAndExit();

    bool IsInitialized() const { return _initialized; }
    bool IsPromptShowing() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

private:
    void JoinAppNotifications();
    Engine::Input* GetInput() const;

    Engine::SceneObject* _ui = nullptr;
    std::function<void()> _animationPanel;
    Engine::UiButton* _confirmExitButton = nullptr;
    std::vector<Engine::UiButton*> _cancelExitButtons;
    const SO_ID* _sfxOnOpenUI = nullptr;
    const SO_ID* _sfxOnCloseUI = nullptr;
    bool isEditingMode = false;
    bool isPanelActive = false;
    bool isLandscapingMode = false;

    bool _initialized = false;
    bool _promptShowing = false;
    FlushSaveStore _flushSaveStore;
    QuitApplication _quitApplication;
    Engine::Subscription _editingSubscription;
    Engine::Subscription _panelSubscription;
    Engine::Subscription _landscapingSubscription;
    std::vector<Engine::Subscription> _buttonSubscriptions;
    Engine::Subscription _pauseSubscription;
    Engine::Subscription _resumeSubscription;
};

}  // namespace Mirewick::World
