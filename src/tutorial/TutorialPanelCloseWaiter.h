#pragma once

#include <functional>

#include "engine/Channel.h"
#include "engine/Routine.h"

namespace Engine {
class Component;
}

namespace Mirewick {

/// A tutorial that opened a panel for the player and closes once the player has closed it: it
/// follows `OnPanelActiveStateChange` and, when a panel reports closed, goes on.
///
/// Shared by the scenarios whose tutorials end after a panel (crafting, guests, milestones).
class TutorialPanelCloseWaiter {
public:
    /// A panel is open now: waits (in a routine of `owner`) until one reports closed, then runs
    /// `onClosed` once. A second call replaces the first wait.
    void AwaitPanelCloseFinishState(Engine::Component& owner, std::function<void()> onClosed);
    void GetPanelActiveState(bool state) { isPanelActive = state; }
    /// Stops following the panels (the wait, if any, with it).
    void EndTutorial();

    bool IsPanelActive() const { return isPanelActive; }
    bool IsWaiting() const { return _waiting.IsRunning(); }

private:
    Engine::Routine WaitForClose(std::function<void()> onClosed);

    bool isPanelActive = false;
    Engine::Subscription _panels;
    Engine::RoutineHandle _waiting;
};

}  // namespace Mirewick
