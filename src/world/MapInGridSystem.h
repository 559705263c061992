#pragma once

#include <memory>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/ObjectTemplate.h"
#include "world/IMapInGridSystem.h"

namespace Engine {
struct RuleTile;
class SceneObject;
class TileLayer;
}  // namespace Engine

namespace Mirewick {
class SO_PondsTilesStaticDatas;
}

namespace Mirewick::World {

class BaseGround;
class ExpandMapData;
class MapBuilding;
class MapPond;

/// The town grid: builds one playable cell for every cell of the town's expansion regions and
/// an inert border cell for every other cell of their bounding rectangle, answers lookups by
/// matrix position, records which map object stands on which cell and paints pond tiles.
///
/// Cells and world space: one cell is one world unit (the art draws a cell as 128 px). Cell
/// (x, y) of the grid is cell (x, y) of the tile layer `_grid`, whose object is a child of this
/// system's object at local (0, 0) with cell size (1, 1) and origin (0, 0); so in this object's
/// local space cell (x, y) spans [x, x + 1) × [y, y + 1) and its centre is (x + ½, y + ½).
/// Building the grid moves this object so that the centre of cell (W div 2, H div 2) lies at
/// the world origin (the system starts at the origin). A cell's world position is the world
/// centre of its tile-layer cell at the moment it is made; the grid never moves afterwards.
///
/// Registers itself as `StaticInterface::MapInGridSystem` while it exists.
class MapInGridSystem : public Engine::Component, public IMapInGridSystem {
public:
    static constexpr const char* TILE_MAP_ERROR_POSITION_MESSAGE = "Tile Map Error In Position :";

    MapInGridSystem() = default;

    // Scene content, set by the scene assembly before `Initialize`.
    void SetTileLayer(Engine::TileLayer* grid) { _grid = grid; }
    /// A playable cell: a `BaseGround` with its overlay and a collider.
    void SetBaseGroundTemplate(Engine::ObjectTemplate t) { _baseGroundTemplate = std::move(t); }
    /// A border cell: blocked scenery with a collider (a `BaseGround` if it has one).
    void SetBoundBaseGroundTemplate(Engine::ObjectTemplate t) { _boundBaseGroundTemplate = std::move(t); }
    /// A locked region's cover: carries a component implementing `IExpandMapCover`.
    void SetMapExpandTemplate(Engine::ObjectTemplate t) { _mapExpandTemplate = std::move(t); }
    void SetExpandMapParent(Engine::SceneObject* parent) { _expandMapParent = parent; }
    void SetPondTilesStaticData(const SO_PondsTilesStaticDatas* data) { _pondTilesStaticData = data; }

    /// Joins the channels that build the grid and record objects on it. Called once by start-up,
    /// before the player's data is loaded.
    void Initialize();

    IBaseGround* GetGridBaseByMatrix(Engine::Vec2Int matrixPos) override;

    /// Builds the grid from the town's regions (at least one; corners never negative; no
    /// overlaps). Regions that are neither open from the start nor bought get a cover.
    void SetWorldMap(const std::vector<std::shared_ptr<ExpandMapData>>& regions);
    /// Re-opens the cells of a region just bought.
    void SetWorldMap(const ExpandMapData& region);

    /// Records a building on its cells.
    void BuildingAddedToMap(MapBuilding* building);
    /// Records every operating building of a loaded town; empty slots and buildings still under
    /// construction are skipped.
    void OnBuildingLoaded(const std::vector<MapBuilding*>& buildings);

    /// Paints a pond's tiles and occupies its cells.
    void SetPondTile(MapPond* pond);
    /// Sets one tile while a pond is drawn; null clears it.
    void SetTemporaryTile(Engine::Vec2Int matrixPos, const Engine::RuleTile* tile);
    void RemovePondTile(Engine::Vec2Int matrixPos);

    // Introspection.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Lower-left corner of the regions' bounding rectangle.
    Engine::Vec2Int Origin() const { return {_originX, _originY}; }
    Engine::SceneObject* ParentGrid() const { return parentGrid; }
    Engine::TileLayer* GridTileLayer() const { return _grid; }
    const std::vector<MapPond*>& PondsInMap() const { return pondsInMap; }
    const std::vector<MapBuilding*>& BuildingsInMap() const { return buildingsInMap; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    BaseGround*& Slot(Engine::Vec2Int pos) { return baseGrounds[std::size_t(pos.x) * _height + pos.y]; }
    bool InArray(Engine::Vec2Int pos) const {
        return pos.x >= 0 && pos.y >= 0 && pos.x < _width && pos.y < _height;
    }
    Engine::Vec3 CellCentre(Engine::Vec2Int pos) const;
    Engine::SceneObject* MakeCell(const Engine::ObjectTemplate& t, Engine::Vec2Int pos);

    Engine::TileLayer* _grid = nullptr;
    Engine::ObjectTemplate _baseGroundTemplate;
    Engine::ObjectTemplate _boundBaseGroundTemplate;
    Engine::ObjectTemplate _mapExpandTemplate;
    Engine::SceneObject* _expandMapParent = nullptr;
    const SO_PondsTilesStaticDatas* _pondTilesStaticData = nullptr;
    std::vector<MapPond*> pondsInMap;
    std::vector<MapBuilding*> buildingsInMap;
    Engine::SceneObject* parentGrid = nullptr;
    std::vector<BaseGround*> baseGrounds;  // W × H, x-major; null where no playable cell exists
    int _width = 0;
    int _height = 0;
    int _originX = 0;
    int _originY = 0;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick::World
