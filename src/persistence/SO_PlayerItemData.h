#pragma once

#include <string>

namespace Mirewick {

/// One kind of item the backpack can hold. Pictures are paths relative to the assets folder.
class SO_PlayerItemData {
public:
    /// Picture in panels.
    std::string ItemIcon;
    /// Picture when the item is shown on the map (a guest's picnic mat).
    std::string ItemWorldSprite;
    /// Unique; the backpack saves amounts under it.
    std::string Item_ID;
    std::string Item_Name;
    /// A line of flavour text for panels and the shop.
    std::string Item_Description;
};

}  // namespace Mirewick
