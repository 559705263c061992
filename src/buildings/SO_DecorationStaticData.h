#pragma once

#include <string>
#include <vector>

#include "buildings/MapDecorationTemplateData.h"
#include "buildings/SO_DecorationGeneralData.h"

namespace Mirewick {

class SO_BuildingID;

/// The decoration catalogue, and the one destination identity that frogs carry when they visit
/// any decoration (distinct from the wandering and pond destinations).
class SO_DecorationStaticData {
public:
    static constexpr const char* NO_DATA_FOUND_MESSAGE = "No Data Found, Building Variant ID: ";

    std::vector<MapDecorationTemplateData> MapDecorationTemplates;
    /// Owned by whoever loaded the content.
    std::vector<const SO_DecorationGeneralData*> DecorationDataCollections;
    const SO_BuildingID* SO_Destination = nullptr;

    /// Same name as the building catalogue's lookup; a miss is logged and yields null.
    const SO_DecorationGeneralData* GetBuildingDataByID(const std::string& variantID) const;
    const SO_BuildingID* Get_SO_Destination() const { return SO_Destination; }
    /// The template of a variant; null (silently) when there is none.
    const MapDecorationTemplateData* GetDecorationTemplateByID(const std::string& variantID) const;
};

}  // namespace Mirewick
