#pragma once

#include <vector>

#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerItemTransmissionData.h"

namespace Mirewick {

class SO_ID;

/// One recipe of a crafting building level. The produced item's ID names the recipe in saved
/// crafting state. `Materials` are authored for the recipe's description; crafting itself only
/// charges `Prices`.
struct CraftingBuildingData {
    /// Seconds to craft one batch.
    double ProcessingTime = 0.0;
    /// Fee charged when a batch starts.
    std::vector<PaymentCurrency> Prices;
    std::vector<PlayerItemTransmissionData> Materials;
    PlayerItemTransmissionData ItemCollected;
    /// Sounds, or null for silence.
    const SO_ID* _sfxOnCraftingStarted = nullptr;
    const SO_ID* _sfxOnCraftingClaimed = nullptr;
};

}  // namespace Mirewick
