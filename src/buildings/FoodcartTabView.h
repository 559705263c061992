#pragma once

#include "buildings/FoodcartUITab.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/UiLayout.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class SO_BuildingStaticDatas;
}

namespace Mirewick::World {

/// Builds the food-cart tab of the object info panel: on the left the offer on sale in its
/// frame (greyed with "Sold" once bought), the buy button with its price and the countdown to
/// the next offer; on the right the offers of the cart's level and the "New offer" button.
///
/// Stable names: `_foodcartTabUI`, `_foodcartItemOnSale`, `_foodcartSoldGO`,
/// `_foodcartPurchaseButton`, `_foodcartTimer`, `_foodcartListItem` (with one
/// `FoodcartOffer` card per offer), `_foodcartRefreshNowButton`.
class FoodcartTabView {
public:
    FoodcartTabView() = delete;

    /// The tab under `board` at `area` (hidden); the redraw price is the scene assembly's.
    static FoodcartUITab::Authored Build(Engine::SceneObject& board, const Engine::UiLayout& area);
    /// One card of the offers list: the item and its amount.
    static Engine::ObjectTemplate OfferTemplate();

    /// The price of an immediate redraw as the content gives it (the first food-cart effect
    /// that has one), or null.
    static const SO_PurchaseItemData* RefreshNowPrice(const SO_BuildingStaticDatas& buildings);
};

}  // namespace Mirewick::World
