#pragma once

#include "buildings/PanelObjectInfo.h"
#include "engine/ObjectTemplate.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

/// Builds the object info panel's widgets in the game's look: the town dimmed behind a cream
/// board with a row of tabs along its top edge, and on it one column: the object's picture in a
/// frame beside its name and level, the value lines and a row of visitor timers, the feature tab
/// that is up, and the action buttons centred along the bottom (only the ones the object asks
/// for are shown).
///
/// Stable names, for input scripts: `ObjectInfoPanel` (the root), `ObjectInfoBoard`,
/// `_closeObjectInfoButton`, `_objectInfoTabUI`, `_imgIcon`, `_titleText`, `_levelText`,
/// `_valueText`, `_pebblesAmountText`, `_timerText`, `_idleListUI`, `_modifyButton`,
/// `_upgradeButton`, `_destroyButton`, `_renameTownButton`, and the tab buttons
/// `_infoPanelButtonTab`, `_craftingButtonTab`, `_bankDepositButtonTab`, `_foodcartButtonTab`.
class PanelObjectInfoView {
public:
    /// Draws above the shop, below the prompts the panel's tabs may open.
    static constexpr int SORT_ORDER = 30;
    /// Visitor timers side by side: five of them fit the board's width.
    static constexpr Engine::Vec2 TIMER_ROW_SIZE{160.0f, 150.0f};
    static constexpr float TIMER_SPACING = 12.0f;

    PanelObjectInfoView() = delete;

    /// The panel under `parent` (hidden), with every widget of `PanelObjectInfo::Authored` but
    /// the tab sound, which the scene assembly chooses.
    static PanelObjectInfo::Authored Build(Engine::SceneObject& parent);

    /// One visitor timer row: the frog, a bar that fills over the visit and the time left.
    static Engine::ObjectTemplate VisitorTimerTemplate();
};

}  // namespace Mirewick::World
