#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {

/// Which of a cell's neighbours carry the same tile, as the rule tile sees them.
///
/// `edges` holds the four orthogonal neighbours: bit 0 north (y + 1), bit 1 east (x + 1),
/// bit 2 south (y − 1), bit 3 west (x − 1). `innerCorners` holds the inner corners: a corner
/// whose two orthogonal neighbours are both present while the diagonal between them is not
/// (bit 0 north-east, bit 1 south-east, bit 2 south-west, bit 3 north-west).
struct TileNeighbourhood {
    std::uint8_t edges = 0;
    std::uint8_t innerCorners = 0;

    static constexpr std::uint8_t NORTH = 1, EAST = 2, SOUTH = 4, WEST = 8;
    static constexpr std::uint8_t INNER_NE = 1, INNER_SE = 2, INNER_SW = 4, INNER_NW = 8;

    constexpr bool operator==(const TileNeighbourhood&) const = default;

    /// Works out the neighbourhood of `cell` from a predicate that says whether a cell carries
    /// the same tile.
    static TileNeighbourhood Of(Vec2Int cell, const std::function<bool(Vec2Int)>& sameTile);
};

/// A tile that picks its picture from its neighbours, so that painted cells join into one shape
/// (a pond's water with banks along its outside).
///
/// The scheme is sixteen edge pictures, one per combination of orthogonal neighbours
/// (`edgeSprites[mask]`, mask bits as in `TileNeighbourhood`), and four inner-corner overlays
/// drawn on top where two neighbours meet around a missing diagonal. A rule tile is plain data:
/// a name and its sprites; `default sprite` is what lists and icons show.
struct RuleTile {
    static constexpr int EDGE_MASK_COUNT = 16;
    static constexpr int INNER_CORNER_COUNT = 4;

    std::string name;
    Sprite defaultSprite;
    std::array<Sprite, EDGE_MASK_COUNT> edgeSprites{};
    /// North-east, south-east, south-west, north-west (the bit order of `innerCorners`).
    std::array<Sprite, INNER_CORNER_COUNT> innerCornerSprites{};

    /// The picture for a cell with these edge neighbours; falls back to the default sprite
    /// where the edge picture is missing.
    const Sprite& EdgeSprite(std::uint8_t edges) const;
    /// The overlay for one inner corner (0 north-east … 3 north-west); may be invalid.
    const Sprite& InnerCornerSprite(int corner) const;

    /// Builds the rule tile of an art set named by prefix, e.g. "ponds/clear": edge pictures
    /// "<prefix>_mask_<N>.svg", overlays "<prefix>_inner_ne.svg" (…_se, _sw, _nw) and the
    /// default sprite "<prefix>_icon.svg".
    static RuleTile FromMaskSet(std::string name, const std::string& prefix, Vec2Int pixelSize = {128, 128},
                                float pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT);
};

}  // namespace Engine
