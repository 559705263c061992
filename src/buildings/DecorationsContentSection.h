#pragma once

#include <memory>
#include <vector>

#include "buildings/SO_DecorationStaticData.h"
#include "core/ContentSection.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace Mirewick {

/// "decorations.json": the decoration catalogue and the destination frogs carry to decorations.
///
///     { "SO_Destination": { "ID": "Decoration_Visit", "BuildingName": "Decorations" },
///       "Decorations": [ { "VariantID": "Bench", "DecorationName": "Bench",
///                          "Icon": "decorations/Bench.svg", "Footprint": [1, 1],
///                          "AffectionPoint": 5, "Prices": [...], "IncomeData": {...},
///                          "FrogVisitorsTemplates": [...] } ] }
///
/// The destination must differ from the wandering and pond destinations and from every building
/// variant ID, or frogs would mistake one for the other. Footprints must fit the town's grid.
class DecorationsContentSection : public ContentSection {
public:
    std::string FileName() const override { return "decorations.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;
    void Validate(ContentLoadContext& context) override;

    const SO_DecorationStaticData& Catalogue() const { return _catalogue; }

private:
    std::unique_ptr<SO_BuildingID> _destination;
    std::string _destinationPath;
    std::vector<std::unique_ptr<SO_DecorationID>> _ids;
    std::vector<std::string> _idPaths;
    /// JSON pointer of each kept decoration's footprint, in catalogue order.
    std::vector<std::string> _footprintPaths;
    std::vector<std::unique_ptr<SO_DecorationGeneralData>> _datas;
    SO_DecorationStaticData _catalogue;
};

}  // namespace Mirewick
