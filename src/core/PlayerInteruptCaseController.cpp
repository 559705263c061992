/*
 * Works through queued cases with a single routine, `ProceedQueue`, which waits for the previous
 * case, then for a calm player, and then starts the most urgent case. The routine ends when the
 * queue is empty, and `AddToQueue`, `OnGameReady` or `OnEnable` starts it again. `isProceed` marks
 * a running routine and keeps those three from starting a second one.
 */
#include "core/PlayerInteruptCaseController.h"

#include <algorithm>

#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticPlayerBusyState.h"

using Mirewick::StaticEventsManager;
using Mirewick::World::StaticPlayerBusyState;

void PlayerInteruptCaseController::OnCreate() {
    _gameReadySubscription = StaticEventsManager::OnGameReady.Subscribe([this] { OnGameReady(); });
    StaticPlayerInteruptEvents::AddToQueue = QueueEntry{this};

    // No last case counts as completed.
    awaitLastInterupts = Engine::WaitUntil{
        [this] { return lastInteruptCase == nullptr || lastInteruptCase->IsInteruptCompleted(); }};
    awaitPlayerBussy = Engine::WaitWhile{[] { return IsPlayerBusy(); }};
}

void PlayerInteruptCaseController::OnEnable() {
    // Deactivation stops the routine; pick the queue up again where it was left.
    if (isGameReady && !isProceed && !interuptsList.empty()) {
        StartProceed();
    }
}

void PlayerInteruptCaseController::OnDisable() {
    // Lets `OnEnable` start a new routine. `lastInteruptCase` is kept, so that routine still waits
    // for a case that was showing.
    isProceed = false;
}

void PlayerInteruptCaseController::OnDestroy() {
    _gameReadySubscription.Leave();
    // `target` finds the handler only if it is stored as a `QueueEntry`; comparing the owner then
    // leaves another controller's install in place.
    const auto* installed = StaticPlayerInteruptEvents::AddToQueue.target<QueueEntry>();
    if (installed != nullptr && installed->owner == this) {
        StaticPlayerInteruptEvents::AddToQueue = nullptr;
    }
}

void PlayerInteruptCaseController::AddToQueue(IInteruptCase* interuptCase) {
    if (interuptCase == nullptr) {
        return;
    }
    interuptsList.push_back(interuptCase);
    if (!isProceed && isGameReady) {
        StartProceed();
    }
}

void PlayerInteruptCaseController::OnGameReady() {
    isGameReady = true;
    if (!isProceed && !interuptsList.empty()) {
        StartProceed();
    }
}

void PlayerInteruptCaseController::StartProceed() {
    // Returns before `isProceed` is set, since `OnEnable` starts the routine only while that flag
    // is false.
    if (!IsActiveAndEnabled()) {
        return;  // resumed by OnEnable
    }
    isProceed = true;
    StartRoutine(ProceedQueue());
}

bool PlayerInteruptCaseController::IsPlayerBusy() {
    // With no handler installed the player counts as not busy.
    return StaticPlayerBusyState::IsPlayerBusyNow && StaticPlayerBusyState::IsPlayerBusyNow();
}

// Needs a non-empty list, because the result of the search is dereferenced. With levels 3, 1, 1 in
// order of arrival, the second case is taken, then the third, then the first.
IInteruptCase* PlayerInteruptCaseController::TakeMostUrgent() {
    // min_element keeps the first of equal levels, which is the earliest arrival.
    auto it = std::min_element(
        interuptsList.begin(), interuptsList.end(), [](const IInteruptCase* a, const IInteruptCase* b) {
            return static_cast<int>(a->PriorityLevel()) < static_cast<int>(b->PriorityLevel());
        });
    IInteruptCase* picked = *it;
    interuptsList.erase(it);
    return picked;
}

Engine::Routine PlayerInteruptCaseController::ProceedQueue() {
    while (true) {
        co_await awaitLastInterupts;

        // Calm means: still not busy when a half-second wait ends.
        while (true) {
            co_await awaitSuddenTime;
            if (!IsPlayerBusy()) {
                break;
            }
            co_await awaitPlayerBussy;
        }

        // Tested after the waits, so a case that arrives during them is still taken in this run.
        // The queue goes idle only once the last case has completed.
        if (interuptsList.empty()) {
            lastInteruptCase = nullptr;
            isProceed = false;
            co_return;
        }

        IInteruptCase* next = TakeMostUrgent();
        lastInteruptCase = next;
        // Must come before the start: a case that completes within `StartInteruptAction` sets the
        // flag to true, and clearing it afterwards would leave the queue waiting.
        next->SetIsInteruptCompleted(false);
        next->StartInteruptAction();
    }
}
