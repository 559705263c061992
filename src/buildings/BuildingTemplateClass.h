#pragma once

#include <array>
#include <string_view>

namespace Mirewick {

/// The building classes a variant's object template may be built as. Content names one of these;
/// the map object builder makes a building of that class for the variant.
struct BuildingTemplateClass {
    static constexpr std::array<std::string_view, 11> NAMES = {
        "BuildingCafe",          "BuildingLibrary",  "BuildingLog",         "BuildingOnsen",
        "BuildingResidentHouse", "BuildingStone",    "BuildingOpenTheater", "BuildingTownHall",
        "BuildingBank",          "BuildingFoodcart", "BuildingGuestCenter",
    };

    static constexpr bool IsKnown(std::string_view name) {
        for (std::string_view known : NAMES) {
            if (known == name) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace Mirewick
