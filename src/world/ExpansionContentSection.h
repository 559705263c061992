#pragma once

#include <cstdint>

#include "core/ContentSection.h"
#include "engine/Math.h"
#include "world/SO_ExpandMapStaticData.h"

namespace Mirewick {

/// "expansion.json": the town's land.
///
///     { "ExpandBasePrices": [ { "CurrencyID": "Pebbles", "Price": 2500 } ],
///       "ExpandMapDefaultDatas": [ { "IsDefaultExpand": true, "IsUnlocked": true,
///                                    "StartMatrixIndex": [12, 12], "EndMatrixIndex": [24, 24] } ] }
///
/// Corners are cells: start inclusive, end exclusive. Regions may not overlap, corners are never
/// negative and stay within `MAX_CORNER` (the grid is one array over all regions), and at least
/// one region is open from the start.
class ExpansionContentSection : public ContentSection {
public:
    static constexpr int MAX_CORNER = 256;

    std::string FileName() const override { return "expansion.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    const SO_ExpandMapStaticData& Data() const { return _data; }
    /// Width and height of the rectangle around all regions, the grid the town is built on
    /// (0 × 0 without regions). Nothing larger can stand in the town.
    Engine::Vec2Int Extent() const;
    /// Cells of all regions: no more buildings, decorations, pond tiles or frogs' homes fit.
    std::int64_t CellCount() const;

private:
    SO_ExpandMapStaticData _data;
};

}  // namespace Mirewick
