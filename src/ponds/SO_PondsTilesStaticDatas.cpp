/*
 * Looks up pond variants by ID with a linear scan in Find, which is silent on a miss. The public
 * lookups add the logging and choose what a miss returns: null for pointers, 0 for the summon
 * time. Returned pointers lead into the catalogue's entries and live as long as those do.
 */
#include "ponds/SO_PondsTilesStaticDatas.h"

#include "engine/Log.h"
#include "ponds/SO_PondID.h"

namespace Mirewick {

const SO_PondTilesData* SO_PondsTilesStaticDatas::Find(const std::string& variantID) const {
    for (const SO_PondTilesData* data : PondsTiles) {
        // Entries without data or identity are skipped, so a hit has a PondID that can be
        // dereferenced.
        if (data != nullptr && data->PondID != nullptr && data->PondID->VariantID == variantID) {
            return data;
        }
    }
    return nullptr;
}

const Engine::RuleTile* SO_PondsTilesStaticDatas::GetTileRuleByID(const SO_PondID& pondID) const {
    if (const SO_PondTilesData* data = Find(pondID.VariantID)) {
        return &data->TilesRules;
    }
    Engine::Log::Error(std::string(TILE_NOT_FOUND_MESSAGE) + pondID.VariantID);
    return nullptr;
}

double SO_PondsTilesStaticDatas::GetTimePerFrogSummonByID(const SO_PondID& pondID) const {
    if (const SO_PondTilesData* data = Find(pondID.VariantID)) {
        return data->TimePerFrogSpawn;
    }
    // PondSummonSchedule::Plan treats a period of 0 as untimed and leaves no summons pending.
    Engine::Log::Error(std::string(POND_NOT_FOUND_MESSAGE) + pondID.VariantID);
    return 0.0;
}

const SO_PondID* SO_PondsTilesStaticDatas::Get_SO_PondID(const std::string& variantID) const {
    // The miss is logged inside this call, so it is not logged again here.
    if (const SO_PondTilesData* data = GetPondGeneralDataByID(variantID)) {
        return data->PondID;
    }
    return nullptr;
}

const SO_PondTilesData* SO_PondsTilesStaticDatas::GetPondGeneralDataByID(const std::string& variantID) const {
    const SO_PondTilesData* data = Find(variantID);
    if (data == nullptr) {
        Engine::Log::Error(std::string(POND_NOT_FOUND_MESSAGE) + variantID);
    }
    return data;
}

}  // namespace Mirewick
