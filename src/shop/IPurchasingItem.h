#pragma once

namespace Mirewick {

class IPurchasingController;

/// Something a shop slot sells. Pressing the slot hands the item to its controller, and the item
/// picks the controller's operation for its own kind, so slots never test what they hold.
class IPurchasingItem {
public:
    virtual ~IPurchasingItem() = default;
    virtual void OnSelectedInShop(IPurchasingController& controller) const = 0;
};

}  // namespace Mirewick
