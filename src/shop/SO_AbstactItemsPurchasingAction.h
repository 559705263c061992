#pragma once

namespace Mirewick {

/// What buying a shop item does, once it has been paid for: credit currency, fill the backpack.
/// Each kind of effect is one subclass authored with the item.
class SO_AbstactItemsPurchasingAction {
public:
    virtual ~SO_AbstactItemsPurchasingAction() = default;
    virtual void OnItemPurchasing() const = 0;
};

}  // namespace Mirewick
