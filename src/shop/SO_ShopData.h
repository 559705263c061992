#pragma once

#include <vector>

namespace Mirewick {

class SO_GridShopItem;
class SO_ShopItem;

/// The goods of one list: a shop tab or the pond panel. The entries are owned by the content
/// that loaded them; the list order is the order the player sees.
class SO_ShopData {
public:
    std::vector<const SO_ShopItem*> ShopItems;
    std::vector<const SO_GridShopItem*> GridShopItems;
};

}  // namespace Mirewick
