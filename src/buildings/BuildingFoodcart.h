#pragma once

#include <cstdint>
#include <memory>

#include "engine/Routine.h"
#include "world/MapBuilding.h"

namespace Mirewick {
struct FoodcartData;
struct TradeItemData;
}  // namespace Mirewick

namespace Mirewick::World {

class FoodcartTradeController;

/// The food cart, which sells one random item at a time. Whenever it stands working, its
/// special effect hands it its level's trade and its saved offer, and it resumes the trade in a
/// fresh controller; it adds the food-cart tab to its info panel and stops the trade when it
/// leaves the map (the trade stays saved).
class BuildingFoodcart : public MapBuilding {
public:
    BuildingFoodcart();
    ~BuildingFoodcart() override;

    /// `savedItem` is the resumed offer (null, not sold and 0 when there is none).
    void SetFoodcartController(const FoodcartData& foodcartData, const TradeItemData* savedItem,
                               bool savedSoldState, std::int64_t savedRefreshTime);

    void SetPanelInfo(PanelObjectInfo* panel) override;
    void DeactiveSceneObject() override;

    FoodcartTradeController* TradeController() const { return tradeController.get(); }

private:
    std::unique_ptr<FoodcartTradeController> tradeController;
    Engine::RoutineHandle _tradeStart;
};

}  // namespace Mirewick::World
