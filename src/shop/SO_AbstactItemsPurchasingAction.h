#pragma once

namespace Mirewick {

/// What buying a shop item does, once it has been paid for: credit currency, fill the backpack.
/// Each kind of effect is one subclass authored with the item. An effect is given whole or not
/// at all, so that a player never pays for part of an item.
class SO_AbstactItemsPurchasingAction {
public:
    virtual ~SO_AbstactItemsPurchasingAction() = default;
    /// Whether the whole effect can be given now; the shop asks before it takes the price.
    virtual bool CanBeGiven() const { return true; }
    /// Gives the effect; false when nothing of it could be given (the shop then gives the price
    /// back).
    virtual bool OnItemPurchasing() const = 0;
};

}  // namespace Mirewick
