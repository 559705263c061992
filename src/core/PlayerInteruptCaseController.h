#pragma once

#include <vector>

#include "core/IInteruptCase.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"

/// The queue of prompts that come to the player unasked.
///
/// Cases are shown one at a time: the most urgent level first and, within a level, in order of
/// arrival. A case starts only once the previous one has reported completion and the player has
/// been calm (not busy) at the end of a half-second wait. Nothing starts before the game is
/// ready, so cases queued during start-up wait for the loading screen to close.
///
/// Cases are held by pointer; each case is a long-lived manager or prompt of the scene.
class PlayerInteruptCaseController : public Engine::Component {
public:
    static constexpr float SUDDEN_INTERUPT_AWAIT_TIME = 0.5f;

    PlayerInteruptCaseController() = default;

    /// Appends a case and starts working through the queue when the game is ready and the queue
    /// is idle. Installed as `StaticPlayerInteruptEvents::AddToQueue`.
    void AddToQueue(IInteruptCase* interuptCase);

    bool IsGameReady() const { return isGameReady; }
    /// True while the queue is being worked through (a case showing or waiting for calm).
    bool IsProceed() const { return isProceed; }
    std::size_t PendingCount() const { return interuptsList.size(); }
    IInteruptCase* LastInteruptCase() const { return lastInteruptCase; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The handler installed in the static entry; lets the controller recognise its own install.
    struct QueueEntry {
        PlayerInteruptCaseController* owner;
        void operator()(IInteruptCase* interuptCase) const { owner->AddToQueue(interuptCase); }
    };

    void OnGameReady();
    void StartProceed();
    Engine::Routine ProceedQueue();
    IInteruptCase* TakeMostUrgent();
    static bool IsPlayerBusy();

    std::vector<IInteruptCase*> interuptsList;
    IInteruptCase* lastInteruptCase = nullptr;
    Engine::WaitSeconds awaitSuddenTime{SUDDEN_INTERUPT_AWAIT_TIME};
    Engine::WaitUntil awaitLastInterupts;
    Engine::WaitWhile awaitPlayerBussy;
    bool isGameReady = false;
    bool isProceed = false;

    Engine::Subscription _gameReadySubscription;
};
