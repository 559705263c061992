#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Tr.h"

namespace Mirewick {

class IUniqueFunctionBuilding;
class SO_BuildingID;

/// The special effect of a building variant while its buildings stand: the builder reports each
/// building's arrival, each construction or upgrade and each destruction; the effect remembers
/// which buildings it has switched on since the game started, so that a building returning from
/// an upgrade or reload is told apart from a new one. That memory is per run and never saved.
class SO_BuildingUniqueFunctionData {
public:
    virtual ~SO_BuildingUniqueFunctionData() = default;

    /// The variant this effect belongs to (for reference; the effects do not read it).
    const SO_BuildingID* BuildingID = nullptr;

    /// A finished building is brought onto the map (load, construction or upgrade finished).
    void SetBuilding(IUniqueFunctionBuilding& building);
    /// A building loaded under construction, or an upgrade just confirmed (the level is already
    /// the new one).
    void SetConstructionBuilding(IUniqueFunctionBuilding& building);
    /// The player destroyed the building.
    void DestroyBuilding(IUniqueFunctionBuilding& building);

    /// Unique IDs switched on since the game started; none before the first building arrives.
    const std::optional<std::vector<std::string>>& MapBuildingsID() const { return mapBuildingsID; }

    /// `isLastLevelActive`: the effect of this building had already been switched on this run.
    virtual void ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building, bool isLastLevelActive) = 0;
    /// `isEffectActive`: the effect was on before the building went under construction.
    virtual void BuildingUnderConstruction(IUniqueFunctionBuilding& building, bool isEffectActive) = 0;
    virtual void BuildingDestroyed(IUniqueFunctionBuilding& building) = 0;

    /// One line of the info panel about what the effect does at a level: what ("Frogs living
    /// here") and how much ("2"), both in the player's language.
    struct InfoLine {
        std::string title;
        std::string amount;
        bool operator==(const InfoLine&) const = default;
    };
    /// What the effect gives at `level`, for the building's info panel; nothing by default, and
    /// nothing for a level the table lacks.
    virtual std::vector<InfoLine> InfoLines(int level) const;
    /// The title of the line that tells what the next level would give.
    static constexpr const char* NEXT_LEVEL_TITLE = TrMark("After an upgrade");

    static constexpr const char* MISSING_LEVEL_AMOUNT_MESSAGE = "Error Missing Effect Amount Level: ";

protected:
    /// Element `level` of a per-level table (element 0 stands for no level); a level outside
    /// the table is logged and yields none, so a save that names a level the content lacks
    /// cannot read past the table.
    static std::optional<int> AmountAtLevel(const std::vector<int>& amountPerLevel, int level);
    /// The info lines of a per-level table: `title` with the amount at `level` and, while the
    /// table holds a following entry (it has one more than the variant has levels), what an
    /// upgrade would bring; each amount as `shown` writes it. None for a level the table lacks.
    static std::vector<InfoLine> LevelAmountLines(const std::vector<int>& amountPerLevel, int level,
                                                  const char* title, std::string (*shown)(int));

    std::optional<std::vector<std::string>> mapBuildingsID;
};

}  // namespace Mirewick
