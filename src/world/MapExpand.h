#pragma once

#include <memory>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/ObjectTemplate.h"
#include "world/IExpandMapCover.h"
#include "world/IMapObject.h"

namespace Mirewick {
class SO_PurchaseItemData;
}

namespace Mirewick::World {

class GridObject;

/// The wild land over a region the player has not bought: overgrown meadow with trees,
/// bushes, rocks and stumps, and a sign with a Pebble showing that the land is for sale. It
/// stands on every cell of its region (they are unavailable and tapping any of them offers the
/// region), and clears away when that region is bought.
class MapExpand : public Engine::Component, public IMapObject, public IExpandMapCover {
public:
    static constexpr const char* TEMPLATE_NAME = "MapExpand";
    static constexpr const char* EXPAND_MAP_LOG = "Expand Map";

    MapExpand() = default;
    explicit MapExpand(GridObject* grid) : _grid(grid) {}

    /// Covers the region: its cells point at the cover and are taken, the wild land is laid
    /// out over them, and the cover waits for the region to be bought.
    void InitializeObject(IMapInGridSystem* gridSystem, std::shared_ptr<ExpandMapData> mapData) override;
    /// A region was bought: when it is this one, the cells are freed and the cover goes.
    void OnExpandMap(const std::shared_ptr<ExpandMapData>& expandMap);

    MapObjectId GetObjectId() override { return MapObjectId::ExpandMap; }
    std::vector<Engine::Vec2Int> GetGridsPosition() override;
    void OnPlayerClick() override;
    void SetPanelInfo(PanelObjectInfo*) override {}
    bool IsFasilityBuilding() override { return false; }
    void DeactiveSceneObject() override;
    int GetVariantIndex() const { return 0; }
    bool IsActiveAndOperation() const { return true; }
    bool IsDeleted() const { return false; }

    const std::shared_ptr<ExpandMapData>& MapData() const { return mapData; }
    GridObject* Grid() const { return _grid; }
    /// What stands on the wild land: trees, bushes, rocks and stumps, and the sign.
    int ScenerySize() const { return sceneryCount; }

    /// A cover made for any region size: the footprint and the wild land follow the region.
    static Engine::ObjectTemplate Template();

private:
    /// The meadow on every cell, scenery on some and the for-sale sign on `signCell` (region
    /// coordinates).
    void LayOutWildLand(Engine::Vec2Int size, Engine::Vec2Int signCell);
    /// Where the sign stands: just inside the region's edge that faces the town's centre.
    Engine::Vec2Int SignCell(IMapInGridSystem* gridSystem, Engine::Vec2Int size) const;

    GridObject* _grid = nullptr;
    const SO_PurchaseItemData* _expandItemData = nullptr;
    std::shared_ptr<ExpandMapData> mapData;
    int sceneryCount = 0;
    Engine::Subscription _onPurchased;
};

}  // namespace Mirewick::World
