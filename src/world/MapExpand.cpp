/*
 * Covers an unbought region of the town with wild scenery, blocks its cells, and clears away when
 * that region is purchased. The template builds an object with a grid footprint and the cover on
 * it; InitializeObject then takes the region, claims its cells, picks a sign cell, lays out the
 * pictures and starts listening for purchases. A tap only offers the region on a static event. The
 * purchase comes back on another channel, where OnExpandMap frees the footprint, stops listening
 * and hides the object.
 */
#include "world/MapExpand.h"

#include <algorithm>
#include <cstdint>

#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "persistence/ExpandMapData.h"
#include "world/GridObject.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"

namespace Mirewick::World {

namespace {

/// A fixed scramble of a cell, so the same region always grows the same wilderness.
std::uint32_t CellHash(Engine::Vec2Int cell) {
    // Unsigned arithmetic wraps around, so large products are well defined and a cell gives the
    // same result on every run.
    std::uint32_t h = std::uint32_t(cell.x) * 73856093u ^ std::uint32_t(cell.y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

struct Scenery {
    const char* picture;
    Engine::Vec2Int pixels;
    /// Out of 100 cells.
    std::uint32_t share;
};

// Enough to read as land nobody has cleared, with room between for the meadow to show.
constexpr Scenery SCENERY[] = {
    {"ground/wild_tree.svg", {128, 224}, 14},
    {"ground/wild_bush.svg", {128, 128}, 14},
    {"ground/wild_rock.svg", {128, 128}, 6},
    {"ground/wild_stump.svg", {128, 128}, 4},
};

/// Places a picture so that its bottom edge sits on its cell's bottom edge, a little off centre.
void Stand(Engine::SceneObject& parent, const char* name, const Engine::Sprite& sprite, Engine::Vec2 cell,
           Engine::Vec2 jitter) {
    Engine::SceneObject& object = parent.CreateChild(name);
    const float height = float(sprite.pixelSize.y) / sprite.pixelsPerUnit;
    // The cell's position is its centre, so half a unit down is its bottom edge. At 128 pixels per
    // unit a 224 pixel tree is 1.75 high, which puts its centre 0.375 above the cell's before the
    // jitter.
    object.SetLocalPosition({cell.x + jitter.x, cell.y - 0.5f + height / 2.0f + jitter.y, 0.0f});
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>(sprite);
    renderer.SetSortingLayer(GridObject::GRID_LAYER_STR);
}

}  // namespace

Engine::ObjectTemplate MapExpand::Template() {
    return {TEMPLATE_NAME, [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject(TEMPLATE_NAME, parent);
                auto& grid = root.AddComponent<GridObject>();
                root.AddComponent<MapExpand>(&grid);
                return root;
            }};
}

void MapExpand::InitializeObject(IMapInGridSystem* gridSystem, std::shared_ptr<ExpandMapData> region) {
    mapData = std::move(region);
    if (!mapData || !_grid) {
        Engine::Log::Error("A land cover without its region or footprint");
        return;
    }
    // End indices are exclusive: a region from (4, 2) to (8, 6) is 4 by 4 and its last cell is (7,
    // 5).
    const Engine::Vec2Int size = mapData->EndMatrixIndex - mapData->StartMatrixIndex;
    // The footprint covers the region; its markers stay hidden, since the wild land shows it.
    _grid->CreateFootprint(size, Engine::Sprite());
    _grid->PlacingObject(mapData->StartMatrixIndex);
    _grid->SetEditingModeState(false);
    for (int x = mapData->StartMatrixIndex.x; x < mapData->EndMatrixIndex.x; ++x) {
        for (int y = mapData->StartMatrixIndex.y; y < mapData->EndMatrixIndex.y; ++y) {
            if (IBaseGround* cell = gridSystem ? gridSystem->GetGridBaseByMatrix({x, y}) : nullptr) {
                cell->SetAvailableState(false);
                cell->SetMapObject(this);
            }
        }
    }
    LayOutWildLand(size, SignCell(gridSystem, size));
    _onPurchased = StaticEventsManager::OnExpandMapPurchased.Subscribe(
        [this](std::shared_ptr<ExpandMapData> bought) { OnExpandMap(bought); });
}

Engine::Vec2Int MapExpand::SignCell(IMapInGridSystem* gridSystem, Engine::Vec2Int size) const {
    // The town grid is centred on the world origin: the cell of the region nearest to it faces
    // the open town, and one step further in the sign stands clear of the edge.
    Engine::Vec2Int nearest{size.x / 2, size.y / 2};
    // A squared distance cannot be negative, so -1 means that no cell has been measured yet. On a
    // tie the earlier cell stays; with no cells at all the middle of the region is used.
    float best = -1.0f;
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            IBaseGround* cell =
                gridSystem
                    ? gridSystem->GetGridBaseByMatrix(mapData->StartMatrixIndex + Engine::Vec2Int{i, j})
                    : nullptr;
            if (!cell) {
                continue;
            }
            const Engine::Vec2 p = cell->GetWorldPosition();
            const float distance = p.x * p.x + p.y * p.y;
            if (best < 0.0f || distance < best) {
                best = distance;
                nearest = {i, j};
            }
        }
    }
    // Steps one cell while staying inside the region: in a length of 4, cell 0 becomes 1 and cell
    // 3 becomes 2, while a length of 1 stays at 0.
    auto inward = [](int at, int length) {
        return at < length / 2 ? std::min(at + 1, length - 1) : std::max(at - 1, 0);
    };
    return {inward(nearest.x, size.x), inward(nearest.y, size.y)};
}

void MapExpand::LayOutWildLand(Engine::Vec2Int size, Engine::Vec2Int signCell) {
    sceneryCount = 0;
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            const Engine::Vec2 local{float(i), float(j)};
            Engine::SceneObject& tile = Object().CreateChild("WildMeadow");
            tile.SetLocalPosition({local.x, local.y, 0.0f});
            auto& meadow =
                tile.AddComponent<Engine::SpriteRenderer>(Engine::Sprite("ground/wild_meadow.svg"));
            meadow.SetSortingLayer("Ground");
            meadow.SetOrderInLayer(1);
            if (Engine::Vec2Int{i, j} == signCell) {
                Stand(Object(), "ForSaleSign", Engine::Sprite("ground/wild_sign.svg", {128, 224}), local, {});
                ++sceneryCount;
                continue;
            }
            const std::uint32_t h = CellHash(mapData->StartMatrixIndex + Engine::Vec2Int{i, j});
            std::uint32_t roll = h % 100u;
            // The shares are taken off the roll in turn: 30 less 14 for trees is 16, less 14 for
            // bushes is 2, which is under 6 and gives a rock. The shares add up to 38, so a roll
            // of 38 or more leaves bare meadow.
            for (const Scenery& s : SCENERY) {
                if (roll < s.share) {
                    // Higher bits of the same hash shift the picture by up to 0.10 of a unit
                    // sideways and 0.05 up or down.
                    const Engine::Vec2 jitter{float(int((h >> 8) % 21u) - 10) / 100.0f,
                                              float(int((h >> 16) % 11u) - 5) / 100.0f};
                    Stand(Object(), "WildScenery", Engine::Sprite(s.picture, s.pixels), local, jitter);
                    ++sceneryCount;
                    break;
                }
                roll -= s.share;
            }
        }
    }
}

std::vector<Engine::Vec2Int> MapExpand::GetGridsPosition() {
    return _grid ? _grid->GetGridsPosition() : std::vector<Engine::Vec2Int>{};
}

void MapExpand::OnExpandMap(const std::shared_ptr<ExpandMapData>& expandMap) {
    // Purchases of other regions arrive here too, so the region is compared before anything is
    // freed.
    if (!expandMap || !mapData || !expandMap->SameRegion(*mapData)) {
        return;
    }
    if (_grid) {
        _grid->CancelPlacement();
    }
    _onPurchased.Leave();
    DeactiveSceneObject();
}

void MapExpand::OnPlayerClick() {
    Engine::Log::Info(EXPAND_MAP_LOG);
    if (mapData) {
        StaticEventsManager::OnExpandMapPrompt.Invoke(mapData);
    }
}

// Only hides the object; freeing the cells and leaving the channel are done in OnExpandMap.
void MapExpand::DeactiveSceneObject() {
    Object().SetActive(false);
}

}  // namespace Mirewick::World
