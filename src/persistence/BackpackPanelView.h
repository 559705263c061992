#pragma once

#include "engine/ObjectTemplate.h"
#include "persistence/BackpackManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick::World {

/// Builds the backpack panel in the game's look: a wooden board over the dimmed town with a
/// scrolling grid of item cards (the item's icon and "x" and its amount), and a line that says
/// so when the backpack is empty.
///
/// `Build` fills the widget references of a `BackpackManager::References`; the scene assembly
/// adds the item list and the sounds from the content, then makes the manager. Stable names:
/// `BackpackPanel`, `_closePanelButton`, `BackpackSlot_<item ID>` (one card per item held),
/// `BackpackEmptyText`.
class BackpackPanelView {
public:
    /// Draws above the main interface, below system prompts, like the shop.
    static constexpr int SORT_ORDER = 20;
    static constexpr const char* SLOT_NAME_PREFIX = "BackpackSlot_";
    /// The name of a card while it shows no item.
    static constexpr const char* FREE_SLOT_NAME = "BackpackSlot";

    BackpackPanelView() = delete;

    /// The panel under `parent` (hidden), opened by `openPanelButton` (on the main interface;
    /// may be null).
    static BackpackManager::References Build(Engine::SceneObject& parent, Engine::UiButton* openPanelButton);

    /// A card for one item: its icon and its amount.
    static Engine::ObjectTemplate SlotTemplate();
};

}  // namespace Mirewick::World
