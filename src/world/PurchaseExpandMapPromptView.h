#pragma once

#include "core/Tr.h"
#include "world/PurchaseExpandMapPrompt.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class SO_BuildingGeneralData;
class SO_BuildingStaticDatas;
class SO_ExpandMapStaticData;
}  // namespace Mirewick

namespace Mirewick::World {

/// Builds the land prompt: a wooden board over the dimmed town with the wild land for sale and
/// its price over the buy button, or — before the town has a hall — the town hall's picture and
/// the line that says land is sold to towns with one.
///
/// Stable names: `PurchaseExpandMapPrompt` (the root), `_expandTitleText`, `_expansionIcon`,
/// `_townHallIcon`, `_expandLockedText`, `_expandPebblesPriceTag`, `_expandShinyPebblesPriceTag`,
/// `_confirmExpandButton`, `_closeExpandButton`.
class PurchaseExpandMapPromptView {
public:
    static constexpr int SORT_ORDER = 40;
    static constexpr const char* LOCKED_TEXT =
        TrMark("Build a Town Hall first: only a town with a hall may buy new land.");

    PurchaseExpandMapPromptView() = delete;

    /// The prompt under `parent` (hidden), with every widget of `PurchaseExpandMapPrompt::Authored`
    /// but the price, the town hall's identity and the sounds, which the scene assembly chooses.
    /// `townHallIcon` is the hall's picture.
    static PurchaseExpandMapPrompt::Authored Build(Engine::SceneObject& parent,
                                                   const std::string& townHallIcon);
    /// The same with what the content says: the land's base price, and the town hall (the first
    /// variant of class `BuildingTownHall`) with its picture.
    static PurchaseExpandMapPrompt::Authored Build(Engine::SceneObject& parent,
                                                   const SO_BuildingStaticDatas& buildings,
                                                   const SO_ExpandMapStaticData& land);
};

}  // namespace Mirewick::World
