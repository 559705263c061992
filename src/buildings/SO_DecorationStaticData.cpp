/*
 * Looks up decoration data and map templates by the text of the variant ID, scanning each list in
 * order and returning the first match.
 */
#include "buildings/SO_DecorationStaticData.h"

#include "engine/Log.h"
#include "world/SO_DecorationID.h"

namespace Mirewick {

const SO_DecorationGeneralData* SO_DecorationStaticData::GetBuildingDataByID(
    const std::string& variantID) const {
    for (const SO_DecorationGeneralData* data : DecorationDataCollections) {
        // Null entries and entries without a variant are passed over, so a gap in the content does
        // not stop the search.
        if (data != nullptr && data->VariantID != nullptr && data->VariantID->ID == variantID) {
            return data;
        }
    }
    Engine::Log::Error(std::string(NO_DATA_FOUND_MESSAGE) + variantID);
    return nullptr;
}

const MapDecorationTemplateData* SO_DecorationStaticData::GetDecorationTemplateByID(
    const std::string& variantID) const {
    for (const MapDecorationTemplateData& decorationTemplate : MapDecorationTemplates) {
        if (decorationTemplate.VariantID != nullptr && decorationTemplate.VariantID->ID == variantID) {
            // Points into MapDecorationTemplates, so it is valid only while that vector stays
            // unchanged.
            return &decorationTemplate;
        }
    }
    return nullptr;
}

}  // namespace Mirewick
