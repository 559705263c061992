#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace Mirewick::World {

/// The saved state of one placed decoration. Like buildings, records stay in the town for ever
/// and removal only sets `IsDeleted`.
class PlayerDecorationData {
public:
    PlayerDecorationData() = default;
    /// Everything but the unique ID, which the town gives the record when it is added.
    PlayerDecorationData(std::string variantID, Engine::Vec2Int cell, bool isDeleted)
        : DecorationVariantID(std::move(variantID)),
          MatrixPositionX(cell.x),
          MatrixPositionY(cell.y),
          IsDeleted(isDeleted) {}

    std::string DecorationUniqueID;
    std::string DecorationVariantID;
    std::int32_t MatrixPositionX = 0;
    std::int32_t MatrixPositionY = 0;
    bool IsDeleted = false;

    Engine::Vec2Int MatrixPosition() const { return {MatrixPositionX, MatrixPositionY}; }
    void SetMatrixPosition(Engine::Vec2Int cell) {
        MatrixPositionX = cell.x;
        MatrixPositionY = cell.y;
    }
    bool SamePlacement(const PlayerDecorationData& other) const {
        return DecorationUniqueID == other.DecorationUniqueID && MatrixPosition() == other.MatrixPosition();
    }

    bool operator==(const PlayerDecorationData&) const = default;
};

}  // namespace Mirewick::World
