/*
 * Keeps the per-run memory behind every special building effect and turns building reports into
 * calls on the derived effect. SetBuilding, SetConstructionBuilding and DestroyBuilding share one
 * list of unique IDs and pass what it says to the virtual hooks. The two table helpers at the end
 * serve effects whose strength is a number per level: AmountAtLevel does the range check and
 * LevelAmountLines builds on it.
 */
#include "buildings/SO_BuildingUniqueFunctionData.h"

#include <algorithm>

#include "buildings/IUniqueFunctionBuilding.h"
#include "engine/Log.h"

namespace Mirewick {

void SO_BuildingUniqueFunctionData::SetBuilding(IUniqueFunctionBuilding& building) {
    if (!mapBuildingsID) {
        // Created on the first arrival and kept from then on, even if the list becomes empty
        // again.
        mapBuildingsID.emplace();
    }
    const std::string& uniqueID = building.BuildingUniqueID();
    // Looked up before the ID is added; afterwards the answer would be true for every building. A
    // first arrival gives false, and the same building coming back from an upgrade gives true.
    const bool known =
        std::find(mapBuildingsID->begin(), mapBuildingsID->end(), uniqueID) != mapBuildingsID->end();
    if (!known) {
        mapBuildingsID->push_back(uniqueID);
    }
    ActiveUniqueFunctionEffect(building, known);
}

void SO_BuildingUniqueFunctionData::SetConstructionBuilding(IUniqueFunctionBuilding& building) {
    if (!mapBuildingsID) {
        return;
    }
    const std::string& uniqueID = building.BuildingUniqueID();
    // Only asks and does not add: a building counts as switched on once SetBuilding has seen it.
    const bool known =
        std::find(mapBuildingsID->begin(), mapBuildingsID->end(), uniqueID) != mapBuildingsID->end();
    BuildingUnderConstruction(building, known);
}

void SO_BuildingUniqueFunctionData::DestroyBuilding(IUniqueFunctionBuilding& building) {
    if (mapBuildingsID) {
        auto it = std::find(mapBuildingsID->begin(), mapBuildingsID->end(), building.BuildingUniqueID());
        if (it != mapBuildingsID->end()) {
            // Forgetting the ID means a later building reported under the same ID counts as new.
            // The hook below runs whether or not the ID was listed.
            mapBuildingsID->erase(it);
        }
    }
    BuildingDestroyed(building);
}

std::vector<SO_BuildingUniqueFunctionData::InfoLine> SO_BuildingUniqueFunctionData::InfoLines(
    int /*level*/) const {
    return {};
}

std::optional<int> SO_BuildingUniqueFunctionData::AmountAtLevel(const std::vector<int>& amountPerLevel,
                                                                int level) {
    // With the table {0, 2, 4}, level 2 yields 4, while level 3 or -1 is logged and yields none.
    if (level < 0 || static_cast<std::size_t>(level) >= amountPerLevel.size()) {
        Engine::Log::Error(std::string(MISSING_LEVEL_AMOUNT_MESSAGE) + std::to_string(level));
        return std::nullopt;
    }
    return amountPerLevel[static_cast<std::size_t>(level)];
}

std::vector<SO_BuildingUniqueFunctionData::InfoLine> SO_BuildingUniqueFunctionData::LevelAmountLines(
    const std::vector<int>& amountPerLevel, int level, const char* title, std::string (*shown)(int)) {
    const std::optional<int> amount = AmountAtLevel(amountPerLevel, level);
    if (!amount) {
        return {};
    }
    std::vector<InfoLine> lines{{Tr(title), shown(*amount)}};
    // With {0, 2, 4}, level 1 gives two lines, 2 now and 4 after an upgrade; level 2 gives only
    // its own line. AmountAtLevel has already refused negative levels, so the index below is in
    // range.
    if (level + 1 < static_cast<int>(amountPerLevel.size())) {
        lines.push_back({Tr(NEXT_LEVEL_TITLE), shown(amountPerLevel[static_cast<std::size_t>(level) + 1])});
    }
    return lines;
}

}  // namespace Mirewick
