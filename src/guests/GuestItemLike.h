#pragma once

#include "guests/BaseGuestLike.h"
#include "persistence/SO_PlayerItemData.h"

/// An item a guest likes to find on the mat: counted once per mat slot holding it.
class GuestItemLike : public BaseGuestLike {
public:
    const Mirewick::SO_PlayerItemData* Item = nullptr;
    std::string GetID() const override { return Item ? Item->Item_ID : std::string(); }
};
