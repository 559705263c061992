#pragma once

#include <string>
#include <vector>

#include "buildings/MapBuildingTemplateData.h"
#include "buildings/SO_BuildingGeneralData.h"

namespace Mirewick {

class SO_BuildingID;

/// The building catalogue: every variant's template and data. Lookups scan in authored order and
/// take the first match; a miss is logged and yields null (or 0 for the maximum level).
class SO_BuildingStaticDatas {
public:
    static constexpr const char* NO_DATA_FOUND_MESSAGE = "No Data Found, Building Variant ID: ";

    /// One per variant.
    std::vector<MapBuildingTemplateData> BuildingTemplateTemplates;
    /// One per variant; owned by whoever loaded the content.
    std::vector<const SO_BuildingGeneralData*> BuildingDatas;

    const SO_BuildingGeneralData* GetBuildingDataByID(const std::string& variantID) const;
    /// Keeps scanning later variants with the same ID when an earlier one lacks the level.
    const SO_BuildingDataPerLevel* GetBuildingLevelDataByID(const std::string& variantID, int level) const;
    /// The number of levels; 0 when the variant is unknown (the log names its display name).
    int GetBuildingMaxLevelByID(const SO_BuildingID& variantID) const;
    /// The template of a variant; null (silently) when there is none.
    const MapBuildingTemplateData* GetBuildingTemplateByID(const std::string& variantID) const;
};

}  // namespace Mirewick
