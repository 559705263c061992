/*
 * Reads the decoration catalogue from JSON in two passes. Load reads the destination and the
 * entries, reports bad fields as it goes and keeps only entries with a usable, unrepeated variant
 * ID. Validate then compares what was kept with the map and with the building catalogue, so it
 * relies on Load having run first. The catalogue hands out plain pointers to objects owned by this
 * section's unique_ptr members, so those pointers are good only while the section lives.
 */
#include "buildings/DecorationsContentSection.h"

#include "buildings/BuildingContentReaders.h"
#include "buildings/BuildingsContentSection.h"
#include "core/ContentLoadContext.h"
#include "core/ContentReaders.h"

namespace Mirewick {

// Problems are reported without stopping the load, so one pass can show several mistakes in the
// file, and a missing destination still lets the decorations be read.
void DecorationsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    using namespace BuildingContentReaders;

    ContentNode destination = root.Field("SO_Destination");
    if (!destination.Exists()) {
        destination.Error("missing field");
    } else if (destination.ExpectObject()) {
        // A missing value becomes an empty string here, so _destination is set whenever the field
        // is an object. Validate therefore tests for an empty ID as well as for null.
        _destination = std::make_unique<SO_BuildingID>(destination.String("ID").value_or(""),
                                                       destination.String("BuildingName").value_or(""));
        _destinationPath = destination.Field("ID").Path();
        destination.RejectUnknownFields();
        const std::string& id = _destination->ID;
        // The reserved values are checked only when the ID field is present.
        if (destination.Has("ID") && (id.empty() || id == "Destination_000" || id == "Building_001")) {
            destination.Field("ID").Error(
                "the decoration destination must not be empty, \"Destination_000\" or "
                "\"Building_001\"");
        }
        _catalogue.SO_Destination = _destination.get();
    }

    ContentReaders::DuplicateIDs ids("variant ID");
    for (const ContentNode& entry : root.Array("Decorations")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        std::optional<std::string> id = entry.String("VariantID");
        std::optional<std::string> name = entry.String("DecorationName");
        if (id && id->empty()) {
            entry.Field("VariantID").Error("empty variant ID");
        }
        if (name && name->empty()) {
            entry.Field("DecorationName").Error("empty decoration name");
        }
        // Built even when the ID is missing or empty, so that the remaining fields of a bad entry
        // are still read and checked before the entry is dropped below.
        auto variantID = std::make_unique<SO_DecorationID>(id.value_or(""), name.value_or(""));

        auto data = std::make_unique<SO_DecorationGeneralData>();
        data->VariantID = variantID.get();
        data->Icon = context.Picture(entry, "Icon").value_or("");
        data->AffectionPoint = entry.Int("AffectionPoint").value_or(0);
        data->Prices = ContentReaders::ReadPrices(entry, "Prices");
        data->IncomeData = ReadIdleIncome(entry, "IncomeData");

        MapDecorationTemplateData decorationTemplate;
        decorationTemplate.VariantID = variantID.get();
        decorationTemplate.Footprint = ReadFootprint(entry);
        decorationTemplate.SpriteOffset = entry.Vec3("SpriteOffset", Engine::Vec3());
        decorationTemplate.SpriteScale = entry.Vec3("SpriteScale", Engine::Vec3(1.0f, 1.0f, 1.0f));
        decorationTemplate.FrogVisitorsTemplates =
            ReadVisitorTemplates(entry, "FrogVisitorsTemplates", context);
        // Needs both the income data and the visitor templates, so it comes after the two reads.
        CheckPerSlot(entry.Field("FrogVisitorsTemplates"), data->IncomeData,
                     decorationTemplate.FrogVisitorsTemplates.size(), "visitor figures");
        entry.RejectUnknownFields();

        // The ID is added last in this test, so a missing or empty one never counts as a
        // duplicate. For a repeated ID, the first entry stays.
        if (!id || id->empty() || !ids.Add(*id, entry.Field("VariantID"))) {
            continue;
        }
        // These lists grow together, so one index means the same decoration in all of them;
        // Validate depends on that. Moving the unique_ptrs leaves the objects where they are, and
        // the pointers already stored in the catalogue stay valid.
        _idPaths.push_back(entry.Field("VariantID").Path());
        _footprintPaths.push_back(entry.Field("Footprint").Path());
        _catalogue.MapDecorationTemplates.push_back(decorationTemplate);
        _catalogue.DecorationDataCollections.push_back(data.get());
        _ids.push_back(std::move(variantID));
        _datas.push_back(std::move(data));
    }
}

void DecorationsContentSection::Validate(ContentLoadContext& context) {
    // Comes before the building lookup, so footprints are checked even when the buildings section
    // is absent or not loaded.
    for (std::size_t i = 0; i < _footprintPaths.size(); ++i) {
        BuildingContentReaders::CheckFootprintFitsMap(context, FileName(), _footprintPaths[i],
                                                      _catalogue.MapDecorationTemplates[i].Footprint);
    }
    auto* buildings = context.Section<BuildingsContentSection>();
    if (buildings == nullptr || !buildings->IsLoaded()) {
        return;
    }
    const SO_BuildingStaticDatas& catalogue = buildings->Catalogue();
    auto isBuildingID = [&](const std::string& id) {
        return catalogue.GetBuildingTemplateByID(id) != nullptr;
    };
    if (_destination && !_destination->ID.empty() && isBuildingID(_destination->ID)) {
        context.Errors().Add(
            FileName(), _destinationPath,
            "the decoration destination '" + _destination->ID + "' is also a building variant ID");
    }
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        if (isBuildingID(_ids[i]->ID)) {
            context.Errors().Add(FileName(), _idPaths[i],
                                 "decoration variant ID '" + _ids[i]->ID + "' is also a building variant ID");
        }
    }
}

}  // namespace Mirewick
