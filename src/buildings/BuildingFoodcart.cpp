/*
 * Runs a food cart's trade through a controller that is replaced each time SetFoodcartController
 * is called. The controller's purchase and refresh events go on to the save-data hooks, and its
 * start routine receives the building's ID, the level's trade and the saved offer. Until a
 * controller exists, the info panel gets no food-cart tab.
 */
#include "buildings/BuildingFoodcart.h"

#include "buildings/FoodcartTradeController.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"

namespace Mirewick::World {

BuildingFoodcart::BuildingFoodcart() = default;
BuildingFoodcart::~BuildingFoodcart() = default;

void BuildingFoodcart::SetFoodcartController(const FoodcartData& foodcartData, const TradeItemData* savedItem,
                                             bool savedSoldState, std::int64_t savedRefreshTime) {
    // Must come before the next line, which destroys the previous controller and with it the
    // object the old routine works on.
    _tradeStart.Stop();
    tradeController = std::make_unique<FoodcartTradeController>();
    FoodcartTradeController* controller = tradeController.get();
    // Events are connected before the start routine is created, so none raised during the start is
    // lost.
    tradeController->SetActionEvents(
        [controller] {
            if (PlayerFoodcartTradeSaveData::OnItemPurchased) {
                PlayerFoodcartTradeSaveData::OnItemPurchased(*controller);
            }
        },
        [controller] {
            if (PlayerFoodcartTradeSaveData::OnItemRefresh) {
                PlayerFoodcartTradeSaveData::OnItemRefresh(*controller);
            }
        });
    _tradeStart = StartRoutine(tradeController->StartInitialize(BuildingUniqueID(), foodcartData, savedItem,
                                                                savedSoldState, savedRefreshTime));
}

void BuildingFoodcart::SetPanelInfo(PanelObjectInfo* panel) {
    MapBuilding::SetPanelInfo(panel);
    if (panel && tradeController) {
        panel->SetFoodcartUI(tradeController.get());
    }
}

void BuildingFoodcart::DeactiveSceneObject() {
    // Routine, controller, then base class: nothing is left running on the controller when it is
    // destroyed.
    _tradeStart.Stop();
    if (tradeController) {
        tradeController->DeactiveController();
        tradeController.reset();
    }
    MapBuilding::DeactiveSceneObject();
}

}  // namespace Mirewick::World
