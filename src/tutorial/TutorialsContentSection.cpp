#include "tutorial/TutorialsContentSection.h"

#include "buildings/BuildingsContentSection.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"

namespace Mirewick {

void TutorialsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    for (const ContentNode& entry : root.Array("Tutorials")) {
        std::optional<std::string> id = entry.AsString();
        if (!id || id->empty()) {
            entry.Error("a tutorial is named by a non-empty text");
            continue;
        }
        for (const auto& known : _tutorials) {
            if (known->ID == *id) {
                entry.Error("duplicate tutorial \"" + *id + "\"");
            }
        }
        _tutorials.push_back(std::make_unique<SO_ID>(*id));
    }
    _ftue = Role(root, "FirstTimeTutorial");
    _buildingCraft = Role(root, "BuildingCraftTutorial");
    _picnicMat = Role(root, "PicnicMatTutorial");
    if (auto building = root.String("PicnicMatBuilding")) {
        const auto* buildings = context.Section<BuildingsContentSection>();
        const SO_BuildingGeneralData* data = nullptr;
        if (buildings) {
            for (const SO_BuildingGeneralData* candidate : buildings->Catalogue().BuildingDatas) {
                if (candidate->VariantID && candidate->VariantID->ID == *building) {
                    data = candidate;
                    break;
                }
            }
        }
        // A buildings file that could not be read at all has been reported on its own; calling
        // each of its variants unknown as well would only repeat that.
        if (data) {
            _picnicMatBuilding = data->VariantID;
        } else if (buildings && buildings->IsLoaded()) {
            root.Field("PicnicMatBuilding").Error("unknown building variant \"" + *building + "\"");
        }
    }
    root.RejectUnknownFields();
}

const SO_ID* TutorialsContentSection::Role(const ContentNode& root, const std::string& key) const {
    std::optional<std::string> id = root.String(key);
    if (!id) {
        return nullptr;
    }
    for (const auto& known : _tutorials) {
        if (known->ID == *id) {
            return known.get();
        }
    }
    root.Field(key).Error("\"" + *id + "\" is not one of the listed tutorials");
    return nullptr;
}

std::vector<const SO_ID*> TutorialsContentSection::All() const {
    std::vector<const SO_ID*> all;
    for (const auto& t : _tutorials) {
        all.push_back(t.get());
    }
    return all;
}

}  // namespace Mirewick
