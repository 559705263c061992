#pragma once

#include <optional>
#include <string>
#include <vector>

#include "guests/AnimalGuestBuildingData.h"

/// The guest records of every centre ever registered, as one JSON text:
///
///     {"GuestBuildingDataList": [{"GuestLastCalling": 638…, "GuestID": "Hedgehog",
///                                 "BuildingID": "GuestCenter…", "PlacedItemList": ["Berry", ""]}]}
class AnimalGuestData {
public:
    std::vector<AnimalGuestBuildingData> GuestBuildingDataList;

    std::string ToJson() const;
    /// The records in `text`, or none with `error` set when it is not such a text (every
    /// member of the right type).
    static std::optional<AnimalGuestData> FromJson(const std::string& text, std::string& error);
};
