#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "core/SO_ID.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

/// "tutorials.json": the identities of the game's tutorials, which the saved tutorial record is
/// keyed by, and the roles the player data needs to know them in.
///
///     { "Tutorials": ["FTUE", "BuildingCraft", "PicnicMat"],
///       "FirstTimeTutorial": "FTUE", "BuildingCraftTutorial": "BuildingCraft",
///       "PicnicMatTutorial": "PicnicMat", "PicnicMatBuilding": "GuestCenter" }
///
/// Each role names one of the listed tutorials; the picnic-mat building is a building variant.
class TutorialsContentSection : public ContentSection {
public:
    std::string FileName() const override { return "tutorials.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    /// Every tutorial, in authored order.
    std::vector<const SO_ID*> All() const;
    const SO_ID* FirstTimeTutorial() const { return _ftue; }
    const SO_ID* BuildingCraftTutorial() const { return _buildingCraft; }
    const SO_ID* PicnicMatTutorial() const { return _picnicMat; }
    /// Null when the content names none.
    const SO_BuildingID* PicnicMatBuilding() const { return _picnicMatBuilding; }

private:
    const SO_ID* Role(const ContentNode& root, const std::string& key) const;

    std::vector<std::unique_ptr<SO_ID>> _tutorials;
    const SO_ID* _ftue = nullptr;
    const SO_ID* _buildingCraft = nullptr;
    const SO_ID* _picnicMat = nullptr;
    const SO_BuildingID* _picnicMatBuilding = nullptr;
};

}  // namespace Mirewick
