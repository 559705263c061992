#pragma once

#include "engine/ObjectTemplate.h"
#include "shop/ShopController.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {

class ShopContentSection;

/// Builds the shop panel's widgets and its two slot templates, in the game's look: a wooden
/// board over a dimmed town, three tabs of scrolling card grids, and the item info prompt.
///
/// `Build` fills the widget references of a `ShopController::Authored`; `ApplyContent` adds the
/// goods, the limits and the sounds from the content. The scene assembly adds the builder and
/// the tutorial hook, then makes the controller. Stable names: `ShopPanel`, `_closeShopButton`,
/// `_buildingTab`, `_decorationTab`, `_itemTab` (tab buttons), `ShopSlot_<variant ID>` and
/// `ShopItem_<name>` (cards), `_shopInfoPanelGO`, `_shopInfoPanelPurchaseButton`,
/// `_shopInfoPanelCloseButton`.
class ShopPanelView {
public:
    /// Draws above the main interface, below system prompts.
    static constexpr int SORT_ORDER = 20;
    static constexpr int INFO_PANEL_SORT_ORDER = 25;

    ShopPanelView() = delete;

    /// The panel under `parent` (hidden), opened by `openShopButton`, with `redDotIndicator` as
    /// its new-unlock marker (both live on the main interface; either may be null).
    static ShopController::Authored Build(Engine::SceneObject& parent, Engine::UiButton* openShopButton,
                                          Engine::SceneObject* redDotIndicator);
    static void ApplyContent(ShopController::Authored& authored, const ShopContentSection& content);

    /// A card for a building, decoration or pond: picture, name, copies left, price, lock.
    static Engine::ObjectTemplate GridSlotTemplate();
    /// A card for a shop item: picture, name, price.
    static Engine::ObjectTemplate ItemSlotTemplate();
};

}  // namespace Mirewick
