#pragma once

#include <vector>

#include "shop/MilestoneShopBuildingData.h"

namespace Mirewick {

/// The building limits a new town starts with, one entry per building the shop sells.
class SO_ShopMilestoneData {
public:
    std::vector<MilestoneShopBuildingData> MilestoneDatas;
};

}  // namespace Mirewick
