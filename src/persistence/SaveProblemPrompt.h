#pragma once

#include <string>

#include "core/IInteruptCase.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
}  // namespace Engine

namespace Mirewick {

/// Tells the player when the town could not be saved (a full disk, a folder that cannot be
/// written): the save files on disk are kept as they were and the store keeps trying, but until a
/// write succeeds, what the player does now would be lost if the game ended.
///
/// Watches the save store once per frame. The first failure of a run of failures queues the prompt
/// as an urgent unasked case (it shows once the player is not in the middle of something); further
/// failures of the same run add nothing, and after a successful write the next failure tells the
/// player again. Closing it completes the case. The panel starts hidden.
class SaveProblemPrompt : public Engine::Component, public IInteruptCase {
public:
    static constexpr const char* TITLE = TrMark("Saving failed");

    /// The message for the system's reason of the failure ("No space left on device").
    static std::string MessageFor(const std::string& reason);

    SaveProblemPrompt() = default;
    SaveProblemPrompt(Engine::SceneObject* ui, Engine::UiText* messageText, Engine::UiButton* closeButton)
        : _ui(ui), _messageText(messageText), _closeButton(closeButton) {}

    bool IsPromptShowing() const;
    /// The close button.
    void ClosePrompt();

    Priority_Level PriorityLevel() const override { return Priority_Level::Urgent; }
    bool IsInteruptCompleted() const override { return _completed; }
    void SetIsInteruptCompleted(bool completed) override { _completed = completed; }
    void StartInteruptAction() override;

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;

private:
    Engine::SceneObject* _ui = nullptr;
    Engine::UiText* _messageText = nullptr;
    Engine::UiButton* _closeButton = nullptr;
    Engine::Subscription _closeSubscription;
    /// Failures counted by the store when last looked at.
    int _seenFailures = 0;
    /// The player has been (or is about to be) told of the current run of failures.
    bool _toldOfThisRun = false;
    bool _queued = false;
    bool _completed = true;
};

}  // namespace Mirewick
