#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The guest record of one guest centre.
class AnimalGuestBuildingData {
public:
    /// Game-clock ticks at which the current guest was chosen; 0 without a guest.
    std::int64_t GuestLastCalling = 0;
    /// Empty while no guest is chosen.
    std::string GuestID;
    /// The centre's unique building ID.
    std::string BuildingID;
    /// One item ID per mat slot; "" for an empty slot.
    std::vector<std::string> PlacedItemList;

    bool operator==(const AnimalGuestBuildingData&) const = default;
};
