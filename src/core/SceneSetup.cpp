/*
 * Drives scene start-up by registering the core steps, then running whatever the shared sequence
 * holds, phase by phase. Creation steps run straight through, while the first-frame steps run in a
 * coroutine that can pause between them. Game-ready is raised only after the last step and its
 * conditions are done, so a condition that stays false keeps the loading screen up.
 */
#include "core/SceneSetup.h"

#include "core/ILoadingController.h"
#include "core/StartupSequence.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/StaticMilestoneManager.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/Log.h"

namespace Mirewick::World {

SceneSetup::SceneSetup(StartupSequence& sequence) : _sequence(sequence) {
    // The order of these calls does not decide the running order: `Steps()` returns steps by their
    // place in the known list.
    _sequence.Register("StaticEventsManager.Initialize", [] { StaticEventsManager::Initialize(); });
    _sequence.Register("StaticPlayerBusyState.Initialize", [] { StaticPlayerBusyState::Initialize(); });
    // The guests and the milestones load their saved state when asked, once the clock is known.
    _sequence.Register("StaticAnimalGuestManager.OnLoadData", [] {
        if (StaticAnimalGuestManager::OnLoadData.HasListeners()) {
            StaticAnimalGuestManager::OnLoadData.Invoke();
        }
    });
    _sequence.Register("StaticMilestoneManager.OnLoadData", [] {
        if (StaticMilestoneManager::OnLoadData.HasListeners()) {
            StaticMilestoneManager::OnLoadData.Invoke();
        }
    });
}

void SceneSetup::OnCreate() {
    for (const StartupSequence::Step* step : _sequence.Steps(StartupSequence::Phase::OnCreation)) {
        // No check for an empty action is needed: creation steps cannot hold conditions, so
        // `Steps()` returns one only when it has an action.
        step->action();
    }
}

void SceneSetup::OnFirstFrame() {
    StartRoutine(StartUp());
}

Engine::Routine SceneSetup::StartUp() {
    if (auto* loading = StaticInterface::LoadingController) {
        loading->ShowingLoading();
    }

    for (const StartupSequence::Step* step : _sequence.Steps(StartupSequence::Phase::FirstFrame)) {
        // A step may hold conditions alone, and calling its empty action would throw.
        if (step->action) {
            Engine::Log::Debug("start-up: " + std::string(step->name));
            step->action();
        }
        if (!step->waitFor.empty()) {
            // The captured pointer leads into the sequence's slots, which must stay in place
            // across the wait. One false condition ends the check, and the next check starts again
            // from the first.
            co_await Engine::WaitUntil{[step] {
                for (const StartupSequence::Condition& ready : step->waitFor) {
                    if (!ready()) {
                        return false;
                    }
                }
                return true;
            }};
        }
    }

    // Moving objects changes where frogs may walk: rescan when edit mode ends.
    _editingModeRescan = StaticEventsManager::OnEditingModeStateChanged.Subscribe([](bool editing) {
        if (!editing) {
            StaticAStar::OnMapScan.Invoke();
        }
    });
    StaticAStar::OnMapScan.Invoke();

    co_await Engine::WaitEndOfFrame{};

    // Set before the event is raised, so a listener that asks `IsGameReady()` already gets true.
    _gameReady = true;
    if (StaticEventsManager::OnGameReady.HasListeners()) {
        StaticEventsManager::OnGameReady.Invoke();
    }
    // The controller is read again because the entry may have changed while the routine was
    // suspended.
    if (auto* loading = StaticInterface::LoadingController) {
        loading->CloseLoading();
    }
}

}  // namespace Mirewick::World
