/*
 * Turns a panel's close report into one callback: a subscription writes a flag, and a routine
 * waits on that flag.
 */
#include "tutorial/TutorialPanelCloseWaiter.h"

#include "core/StaticEventsManager.h"
#include "engine/Component.h"

namespace Mirewick {

void TutorialPanelCloseWaiter::AwaitPanelCloseFinishState(Engine::Component& owner,
                                                          std::function<void()> onClosed) {
    // Set before the routine starts: a false left from an earlier close would end the new wait at
    // once and run `onClosed` too early.
    isPanelActive = true;
    _panels = StaticEventsManager::OnPanelActiveStateChange.Subscribe(
        [this](bool state) { GetPanelActiveState(state); });
    _waiting.Stop();
    _waiting = owner.StartRoutine(WaitForClose(std::move(onClosed)));
}

Engine::Routine TutorialPanelCloseWaiter::WaitForClose(std::function<void()> onClosed) {
    Engine::WaitWhile panelOpen{[this] { return isPanelActive; }};
    co_await panelOpen;
    if (onClosed) {
        onClosed();
    }
}

void TutorialPanelCloseWaiter::EndTutorial() {
    _panels.Leave();
    _waiting.Stop();
}

}  // namespace Mirewick
