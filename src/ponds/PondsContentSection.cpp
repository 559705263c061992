/*
 * Turns the parsed pond file into objects owned by the section and a catalogue of raw pointers to
 * them. Load reports problems on the node where they occur and carries on, so one pass can show
 * several mistakes. An entry enters the catalogue once it has a usable, unrepeated variant ID,
 * even if another of its fields was reported.
 */
#include "ponds/PondsContentSection.h"

#include "core/ContentLoadContext.h"
#include "core/ContentReaders.h"

namespace Mirewick {

namespace {

/// Every picture of a rule tile's art set must be there, or ponds would show holes.
void CheckRuleTilePictures(const ContentNode& at, const Engine::RuleTile& tile, ContentLoadContext& context) {
    context.CheckPicture(at, tile.defaultSprite.path);
    for (const Engine::Sprite& sprite : tile.edgeSprites) {
        context.CheckPicture(at, sprite.path);
    }
    for (const Engine::Sprite& sprite : tile.innerCornerSprites) {
        context.CheckPicture(at, sprite.path);
    }
}

}  // namespace

void PondsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    ContentNode destination = root.Field("SO_Destination");
    if (!destination.Exists()) {
        destination.Error("missing field");
    } else if (destination.ExpectObject()) {
        // The object is made even when a field is missing, with empty text in its place, so the
        // checks below can read it.
        _destination = std::make_unique<SO_BuildingID>(destination.String("ID").value_or(""),
                                                       destination.String("BuildingName").value_or(""));
        destination.RejectUnknownFields();
        // An absent ID is not compared, so it is not also reported here as a wrong one.
        if (destination.Has("ID") && _destination->ID != POND_DESTINATION_ID) {
            destination.Field("ID").Error(std::string("the pond destination must be \"") +
                                          POND_DESTINATION_ID + "\", which frogs read as a pond");
        }
        _catalogue.SO_Destination = _destination.get();
    }

    ContentReaders::DuplicateIDs ids("pond variant ID");
    std::vector<ContentNode> entries = root.Array("PondsTiles");
    // An absent list does not get this message; it is meant for one that is there but yields no
    // entries.
    if (entries.empty() && root.Field("PondsTiles").Exists()) {
        root.Field("PondsTiles").Error("needs at least one pond variant");
    }
    for (const ContentNode& entry : entries) {
        if (!entry.ExpectObject()) {
            continue;
        }
        auto pondID = std::make_unique<SO_PondID>();
        ContentNode idNode = entry.Field("PondID");
        // Stays empty for a missing or blank ID, which is what drops the entry at the end of the
        // loop.
        std::optional<std::string> variantID;
        if (!idNode.Exists()) {
            idNode.Error("missing field");
        } else if (idNode.ExpectObject()) {
            variantID = idNode.String("VariantID");
            pondID->VariantName = idNode.String("VariantName").value_or("");
            idNode.RejectUnknownFields();
            if (variantID && variantID->empty()) {
                idNode.Field("VariantID").Error("empty variant ID");
                // Clearing the value makes a blank ID count as none, so it never reaches the
                // duplicate check.
                variantID.reset();
            }
        }
        pondID->VariantID = variantID.value_or("");

        auto data = std::make_unique<SO_PondTilesData>();
        data->PondID = pondID.get();
        if (std::optional<std::string> prefix = entry.String("TilesRules")) {
            // The tile is built and its pictures checked before the ID is judged, so picture
            // errors show up even for an entry that will be dropped.
            data->TilesRules = Engine::RuleTile::FromMaskSet(pondID->VariantID, *prefix);
            CheckRuleTilePictures(entry.Field("TilesRules"), data->TilesRules, context);
        }
        data->TimePerFrogSpawn = entry.Number("TimePerFrogSpawn").value_or(0.0);
        // Written as a negated comparison so that NaN fails too: 0.5 is reported, 1 passes.
        // PondSummonSchedule::Plan likewise treats a period below 1 as no timer.
        if (entry.Has("TimePerFrogSpawn") && !(data->TimePerFrogSpawn >= 1.0)) {
            entry.Field("TimePerFrogSpawn").Error("a pond summons a frog at most once a second");
        }
        data->FrogSprite = context.Picture(entry, "FrogSprite").value_or("");
        data->Prices = ContentReaders::ReadPrices(entry, "Prices");
        if (entry.Has("Prices") && data->Prices.empty()) {
            entry.Field("Prices").Error("a pond tile needs a base price");
        }
        data->SFXOnShowObjectInfo = context.Sound(entry, "SFXOnShowObjectInfo");
        entry.RejectUnknownFields();

        // The first test guards the dereference in the second. Skipping here destroys both new
        // objects, and nothing in the catalogue points to them yet.
        if (!variantID || !ids.Add(*variantID, idNode.Field("VariantID"))) {
            continue;
        }
        // The raw pointer is taken before the move. Moving a unique_ptr leaves its object in
        // place, so this pointer and data->PondID stay valid even when the vectors grow.
        _catalogue.PondsTiles.push_back(data.get());
        _ids.push_back(std::move(pondID));
        _datas.push_back(std::move(data));
    }
}

}  // namespace Mirewick
