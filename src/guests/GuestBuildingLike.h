#pragma once

#include "guests/BaseGuestLike.h"
#include "world/SO_BuildingID.h"

/// A building a guest likes to see in town: counted once however many stand.
class GuestBuildingLike : public BaseGuestLike {
public:
    const Mirewick::SO_BuildingID* Building = nullptr;
    std::string GetID() const override { return Building ? Building->ID : std::string(); }
};
