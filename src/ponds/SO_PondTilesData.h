#pragma once

#include <vector>

#include "engine/RuleTile.h"
#include "persistence/PaymentCurrency.h"

namespace Mirewick {

class SO_ID;
class SO_PondID;

/// One pond variant: its water tile, how fast it summons frogs, the coming frog's picture and
/// the base price of a tile (the k-th tile of a pond costs k times it).
class SO_PondTilesData {
public:
    const SO_PondID* PondID = nullptr;
    /// The water; its default sprite is also the pond's icon.
    Engine::RuleTile TilesRules;
    /// Seconds between two frogs summoned by the pond.
    double TimePerFrogSpawn = 0.0;
    /// Picture path (relative to the assets folder) of the coming frog in the info panel.
    std::string FrogSprite;
    std::vector<PaymentCurrency> Prices;
    /// Null for silence.
    const SO_ID* SFXOnShowObjectInfo = nullptr;
};

}  // namespace Mirewick
