#pragma once

#include <memory>
#include <vector>

#include "core/ContentSection.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

/// "ponds.json": the pond variants and the destination frogs carry to a pond.
///
///     { "SO_Destination": { "ID": "Building_001", "BuildingName": "Pond" },
///       "PondsTiles": [ { "PondID": { "VariantID": "clear", "VariantName": "Clear Pond" },
///                         "TilesRules": "ponds/clear", "TimePerFrogSpawn": 90,
///                         "FrogSprite": "frogs/frog_swim.svg", "Prices": [...],
///                         "SFXOnShowObjectInfo": "pond_info" } ] }
///
/// `TilesRules` names the art set of the water: "<prefix>_mask_0.svg" … "_mask_15.svg", the four
/// "<prefix>_inner_*.svg" corners and "<prefix>_icon.svg" must all exist. Frogs recognise a pond
/// by the destination "Building_001", so the destination must carry exactly that ID.
class PondsContentSection : public ContentSection {
public:
    static constexpr const char* POND_DESTINATION_ID = "Building_001";

    std::string FileName() const override { return "ponds.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    const SO_PondsTilesStaticDatas& Catalogue() const { return _catalogue; }

private:
    std::unique_ptr<SO_BuildingID> _destination;
    std::vector<std::unique_ptr<SO_PondID>> _ids;
    std::vector<std::unique_ptr<SO_PondTilesData>> _datas;
    SO_PondsTilesStaticDatas _catalogue;
};

}  // namespace Mirewick
