/*
 * Turns a cell's surroundings into the pictures drawn for it. Neighbour tests become a four-bit
 * mask that selects one edge picture, plus corner bits for the overlays, and a file naming scheme
 * fills both sprite tables in the same bit order.
 */
#include "engine/RuleTile.h"

namespace Engine {

TileNeighbourhood TileNeighbourhood::Of(Vec2Int cell, const std::function<bool(Vec2Int)>& sameTile) {
    TileNeighbourhood n;
    const bool north = sameTile(cell + Vec2Int{0, 1});
    const bool east = sameTile(cell + Vec2Int{1, 0});
    const bool south = sameTile(cell + Vec2Int{0, -1});
    const bool west = sameTile(cell + Vec2Int{-1, 0});
    n.edges = std::uint8_t((north ? NORTH : 0) | (east ? EAST : 0) | (south ? SOUTH : 0) | (west ? WEST : 0));
    // The diagonal matters only when both sides next to it are present. With north and east
    // present and the north-east cell missing, edges has 3 from these two and innerCorners gets 1.
    if (north && east && !sameTile(cell + Vec2Int{1, 1})) {
        n.innerCorners |= INNER_NE;
    }
    if (south && east && !sameTile(cell + Vec2Int{1, -1})) {
        n.innerCorners |= INNER_SE;
    }
    if (south && west && !sameTile(cell + Vec2Int{-1, -1})) {
        n.innerCorners |= INNER_SW;
    }
    if (north && west && !sameTile(cell + Vec2Int{-1, 1})) {
        n.innerCorners |= INNER_NW;
    }
    return n;
}

const Sprite& RuleTile::EdgeSprite(std::uint8_t edges) const {
    // Masking keeps the index inside the sixteen entries: 0x13 reads entry 3.
    const Sprite& s = edgeSprites[edges & 0x0F];
    return s.IsValid() ? s : defaultSprite;
}

const Sprite& RuleTile::InnerCornerSprite(int corner) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const Sprite none;
    if (corner < 0 || corner >= INNER_CORNER_COUNT) {
        return none;
    }
    return innerCornerSprites[std::size_t(corner)];
}

RuleTile RuleTile::FromMaskSet(std::string name, const std::string& prefix, Vec2Int pixelSize,
                               float pixelsPerUnit) {
    RuleTile tile;
    tile.name = std::move(name);
    tile.defaultSprite = Sprite(prefix + "_icon.svg", pixelSize, pixelsPerUnit);
    for (int mask = 0; mask < EDGE_MASK_COUNT; ++mask) {
        tile.edgeSprites[std::size_t(mask)] =
            Sprite(prefix + "_mask_" + std::to_string(mask) + ".svg", pixelSize, pixelsPerUnit);
    }
    // The order must follow the INNER_ bits: entry c belongs to bit 1 << c, so "sw" at 2 matches
    // INNER_SW, 4.
    static constexpr const char* CORNERS[INNER_CORNER_COUNT] = {"ne", "se", "sw", "nw"};
    for (int c = 0; c < INNER_CORNER_COUNT; ++c) {
        tile.innerCornerSprites[std::size_t(c)] =
            Sprite(prefix + "_inner_" + CORNERS[c] + ".svg", pixelSize, pixelsPerUnit);
    }
    return tile;
}

}  // namespace Engine
