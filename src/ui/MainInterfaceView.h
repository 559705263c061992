#pragma once

#include <vector>

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {

class PlayerStatusUI;

/// Builds the main interface over the town: the status bar along the top with the Pebbles,
/// ShinyPebbles and population counters, and the round buttons that open the panels (shop,
/// ponds and backpack at the bottom right, daily reward and milestones on the left, settings on
/// the right). Every widget carries its stable name, so input scripts can press
/// `_openShopButton` (the shop) or `_openPanelButton` (the backpack) and read
/// `PebblesCounter_text`.
///
/// The counters start at "0" (the population stays there until frogs arrive) and follow their
/// channels once their `Initialize` runs. The buttons do nothing by themselves: each panel wires
/// its own.
class MainInterfaceView {
public:
    struct Widgets {
        /// The root that `MainUIController` shows and hides.
        Engine::SceneObject* root = nullptr;
        Engine::UiButton* openShopButton = nullptr;
        Engine::SceneObject* shopRedDot = nullptr;
        Engine::UiButton* openLandscapingButton = nullptr;
        Engine::UiButton* openBackpackButton = nullptr;
        Engine::UiButton* openMilestoneButton = nullptr;
        Engine::UiButton* openDailyRewardButton = nullptr;
        Engine::SceneObject* dailyRewardRedDot = nullptr;
        Engine::UiButton* openSettingButton = nullptr;
        PlayerStatusUI* pebblesStatus = nullptr;
        PlayerStatusUI* shinyPebblesStatus = nullptr;
        PlayerStatusUI* populationStatus = nullptr;

        /// The counters, for the start-up sequence's status list.
        std::vector<PlayerStatusUI*> StatusUI() const {
            return {pebblesStatus, shinyPebblesStatus, populationStatus};
        }
    };

    MainInterfaceView() = delete;

    /// Builds the interface under `parent` (which should cover the screen).
    static Widgets Build(Engine::SceneObject& parent);
};

}  // namespace Mirewick
