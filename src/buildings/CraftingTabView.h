#pragma once

#include "buildings/CraftingUITab.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/UiLayout.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

/// Builds the crafting tab of the object info panel: on the left the batch — the item in its
/// frame (green once done, with a check mark), its amount, the countdown and the "Finish now" or
/// "Collect" button — and on the right the scrolling list of recipes.
///
/// Stable names: `_craftingTabUI`, `_craftingItemIconBorder`, `_craftingItemIconImage`,
/// `_craftingCompletedCheckMark`, `_craftingItemAmount`, `_craftingTimerUI`,
/// `_craftingSkipTimeButton`, `_craftingCollectButton`, `_craftingSlotParent` with rows
/// `CraftingSlot_<item ID>`.
class CraftingTabView {
public:
    static constexpr Engine::Vec2 ROW_SIZE{540.0f, 124.0f};

    CraftingTabView() = delete;

    /// The tab under `board` at `area` (hidden).
    static CraftingUITab::Authored Build(Engine::SceneObject& board, const Engine::UiLayout& area);
    /// One recipe row: the item, its name, the processing time and the fee; the row is a button.
    static Engine::ObjectTemplate SlotTemplate();
};

}  // namespace Mirewick::World
