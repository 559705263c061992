/*
 * Looks up building data by variant ID with linear searches over the configured lists, where the
 * first match wins. Entries that are null or have no variant ID are skipped. The data lookups log
 * an error when nothing fits, while the template lookup just returns null.
 */
#include "buildings/SO_BuildingStaticDatas.h"

#include "engine/Log.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

namespace {
bool HasVariantID(const SO_BuildingGeneralData* data, const std::string& variantID) {
    return data != nullptr && data->VariantID != nullptr && data->VariantID->ID == variantID;
}
}  // namespace

const SO_BuildingGeneralData* SO_BuildingStaticDatas::GetBuildingDataByID(
    const std::string& variantID) const {
    for (const SO_BuildingGeneralData* data : BuildingDatas) {
        if (HasVariantID(data, variantID)) {
            return data;
        }
    }
    Engine::Log::Error(std::string(NO_DATA_FOUND_MESSAGE) + variantID);
    return nullptr;
}

const SO_BuildingDataPerLevel* SO_BuildingStaticDatas::GetBuildingLevelDataByID(const std::string& variantID,
                                                                                int level) const {
    for (const SO_BuildingGeneralData* data : BuildingDatas) {
        if (!HasVariantID(data, variantID)) {
            continue;
        }
        // Compares the Level field, not the position in the list. If this entry lacks the level,
        // the search goes on to later entries with the same variant ID before it fails.
        for (const SO_BuildingDataPerLevel& levelData : data->DataPerLevels) {
            if (levelData.Level == level) {
                return &levelData;
            }
        }
    }
    Engine::Log::Error(std::string(NO_DATA_FOUND_MESSAGE) + variantID + " level(" + std::to_string(level) +
                       ")");
    return nullptr;
}

// The maximum is the number of level entries, so three entries give 3; this holds only while
// levels run from 1 without gaps. An unknown variant gives 0.
int SO_BuildingStaticDatas::GetBuildingMaxLevelByID(const SO_BuildingID& variantID) const {
    for (const SO_BuildingGeneralData* data : BuildingDatas) {
        if (HasVariantID(data, variantID.ID)) {
            return static_cast<int>(data->DataPerLevels.size());
        }
    }
    Engine::Log::Error(std::string(NO_DATA_FOUND_MESSAGE) + variantID.BuildingName);
    return 0;
}

// The result points into the template list itself, so it must not be kept across changes to that
// list. Callers must handle null, as a miss leaves no log entry.
const MapBuildingTemplateData* SO_BuildingStaticDatas::GetBuildingTemplateByID(
    const std::string& variantID) const {
    for (const MapBuildingTemplateData& buildingTemplate : BuildingTemplateTemplates) {
        if (buildingTemplate.VariantID != nullptr && buildingTemplate.VariantID->ID == variantID) {
            return &buildingTemplate;
        }
    }
    return nullptr;
}

}  // namespace Mirewick
