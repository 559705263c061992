#pragma once

#include <string>

namespace Mirewick::World {

/// One entry of the backpack panel's item list, as the panel uses it; the list widgets provide
/// it.
class IBackpackSlot {
public:
    virtual ~IBackpackSlot() = default;
    /// The item the entry shows now; entries are reused, so the entry takes its name from it.
    virtual void SetItemID(const std::string& itemID) = 0;
    /// The item's icon (a picture path).
    virtual void SetIcon(const std::string& icon) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetActive(bool state) = 0;
};

/// The pool of entries behind the backpack panel's item list.
class IBackpackSlotList {
public:
    virtual ~IBackpackSlotList() = default;
    /// Starts with an empty pool.
    virtual void InitializePool() = 0;
    /// Hides every entry and gives it back to the pool.
    virtual void ClearElement() = 0;
    /// A hidden entry of the pool, made when none is free; the caller shows it.
    virtual IBackpackSlot& GetFromPool() = 0;
};

}  // namespace Mirewick::World
