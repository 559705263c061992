/*
 * Mirrors four event channels into static flags and answers through one handler whether any flag
 * is set. The handler reads the flags at the moment it is asked, so a change counts from the next
 * question on.
 */
#include "core/StaticPlayerBusyState.h"

#include "core/StaticEventsManager.h"

namespace Mirewick::World {

void StaticPlayerBusyState::Initialize() {
    // The flags are static and outlive a scene: a panel left open in the last one must not count
    // here.
    isPanelActive = false;
    isEditingModeActive = false;
    isLandscapingModeActive = false;
    isUnderTutorialState = false;

    // The lists are created afresh with every scene, so these listeners never need leaving.
    StaticEventsManager::OnPanelActiveStateChange.AddListener([](bool state) { isPanelActive = state; });
    StaticEventsManager::OnEditingModeStateChanged.AddListener(
        [](bool state) { isEditingModeActive = state; });
    StaticEventsManager::OnLandscapingMode.AddListener([](bool state) { isLandscapingModeActive = state; });
    StaticEventsManager::OnPlayerUnderTutorialState.AddListener(
        [](bool state) { isUnderTutorialState = state; });

    IsPlayerBusyNow = [] {
        return isPanelActive || isEditingModeActive || isLandscapingModeActive || isUnderTutorialState;
    };
}

}  // namespace Mirewick::World
