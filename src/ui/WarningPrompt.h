#pragma once

#include <functional>
#include <vector>

#include "core/IInteruptCase.h"
#include "core/InteruptQueueSeat.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {

class SO_ID;

/// A notice shown at start-up through the interrupt queue, most urgent of all, with a tick box
/// "don't show again today". The tick is stored when the prompt closes. A ticked prompt shows
/// again on the first start of another calendar day (by the game clock), still ticked; an
/// unticked one shows at every start. A new player (nothing stored yet) sees it first when the
/// opening tutorial ends (`OpenWarningPromtAfterTutorial`).
class WarningPrompt : public Engine::Component, public IInteruptCase {
public:
    static constexpr const char* Save_Dont_Show_Data_Key = "Dont_Show_Again_Today";
    static constexpr int FALSE_VALUE_INT = 0;
    static constexpr int TRUE_VALUE_INT = 1;

    struct References {
        Engine::SceneObject* ui = nullptr;
        std::function<void()> animPanel;
        Engine::SceneObject* checkMark = nullptr;
        Engine::UiButton* dontShowAgainButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
        const SO_ID* sfxOpenPanel = nullptr;
        const SO_ID* sfxClosePanel = nullptr;
    };

    explicit WarningPrompt(References refs) : _refs(std::move(refs)) {}

    Priority_Level PriorityLevel() const override { return Priority_Level::Urgent; }
    bool IsInteruptCompleted() const override { return _isInteruptCompleted; }
    void SetIsInteruptCompleted(bool completed) override { _isInteruptCompleted = completed; }
    /// Opens the prompt; the queue goes on at once (the open prompt keeps the player busy).
    void StartInteruptAction() override;

    /// Opens or closes the prompt; closing stores the tick and writes the save.
    void SetActivePrompt(bool state);
    /// The tick box: flips the choice and its mark.
    void SetDontShowAgain();
    /// Queues the prompt; called when the opening tutorial ends.
    void OpenWarningPromtAfterTutorial();

    bool DontShowAgain() const { return dontShowAgain; }
    /// True once the start-up decision has been taken (queued or not).
    bool IsDecided() const { return _decided; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override { _subscriptions.clear(); }

private:
    Engine::Routine QueueOnAnotherDay();
    void Enqueue();

    References _refs;
    bool _isInteruptCompleted = true;
    bool dontShowAgain = false;
    bool _decided = false;
    InteruptQueueSeat _seat;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
