#pragma once

#include <cstdint>

namespace Mirewick {

class SO_PlayerItemData;

/// An item kind and an amount: a line of the backpack and the unit of every request that adds
/// items to it or takes them out. The item data is authored content and outlives every line.
struct PlayerItemTransmissionData {
    const SO_PlayerItemData* ItemData = nullptr;
    std::int32_t Amount = 0;
};

}  // namespace Mirewick
