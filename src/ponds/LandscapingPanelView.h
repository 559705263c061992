#pragma once

#include "engine/ObjectTemplate.h"
#include "ponds/LandscapingDrawBuilder.h"
#include "ponds/LandscapingManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class ShopContentSection;
}

namespace Mirewick::World {

/// Builds the pond panels in the game's look, and the selector that marks a pond tile picked
/// for removal.
///
/// The pond list is a cream board over the dimmed town: its title, a grid of pond cards (the
/// shop's cards, named `PondSlot_<variant ID>`), the close button `_closeLandscapingButton` and
/// the wide `_deletTileButton` along the bottom. The drawing surface covers the screen with the
/// invisible layer `_drawingSurface` that takes the strokes, a top bar with the mode tabs
/// (`_drawModeButton`, `_eraseModeButton`) and a hint, and a bottom bar with the price tags
/// (`pebblesPriceTag`, `shinyPebblesPriceTag`) over the `_closeButton`, `_destroyTileButton` and
/// `_applyButton`. Rows are grid layouts, so hidden buttons leave no holes.
class LandscapingPanelView {
public:
    /// Above the main interface, with the shop.
    static constexpr int LIST_SORT_ORDER = 20;
    /// Over the main interface, like the edit panel.
    static constexpr int DRAWING_SORT_ORDER = 10;
    static constexpr const char* LIST_NAME = "LandscapingPanel";
    static constexpr const char* DRAWING_NAME = "LandscapingDrawPanel";
    static constexpr const char* SELECTOR_TEMPLATE_NAME = "PondTileSelector";

    struct Widgets {
        LandscapingManager::Authored manager;
        LandscapingDrawBuilder::Authored drawing;
    };

    LandscapingPanelView() = delete;

    /// Both panels under `parent`, hidden; the list opens with `openLandscapingButton` (on the
    /// main interface; may be null).
    static Widgets Build(Engine::SceneObject& parent, Engine::UiButton* openLandscapingButton);
    /// The pond goods from the content.
    static void ApplyContent(Widgets& widgets, const ShopContentSection& content);

    /// A one-cell grid object whose marker shows a tile that will be removed.
    static Engine::ObjectTemplate TileSelectorTemplate();
};

}  // namespace Mirewick::World
