#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Mirewick {

class PlayerDataManager;

/// The parts of a headless run's exit summary that the economy adds: what the player owns in
/// buildings' levels, crafting batches, bank deposits, food-cart offers, upgrade caps and land.
class EconomySummary {
public:
    EconomySummary() = delete;

    /// Adds the economy's fields to `summary`; `playerData` may be null (nothing loaded).
    static void Add(nlohmann::json& summary, const PlayerDataManager* playerData);
};

}  // namespace Mirewick
