/*
 * Builds the town's cells from its regions and keeps the record of what stands on them. Initialize
 * joins the channels that drive the rest: loaded regions build the grid, while later events add
 * ponds and buildings, reopen a purchased region or paint a tile. Regions must arrive before ponds
 * and buildings, because building the grid empties both lists and the cell lookups need filled
 * slots. Lookups go through GetGridBaseByMatrix, which map objects reach through StaticInterface.
 */
#include "world/MapInGridSystem.h"

#include <algorithm>
#include <string>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TileLayer.h"
#include "persistence/ExpandMapData.h"
#include "ponds/MapPond.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "world/BaseGround.h"
#include "world/IExpandMapCover.h"
#include "world/MapBuilding.h"

namespace Mirewick::World {

void MapInGridSystem::OnCreate() {
    StaticInterface::MapInGridSystem = this;
}

void MapInGridSystem::OnDestroy() {
    // Another system may have registered since; its entry must survive this one's end.
    if (StaticInterface::MapInGridSystem == this) {
        StaticInterface::MapInGridSystem = nullptr;
    }
}

void MapInGridSystem::Initialize() {
    using Events = StaticEventsManager;
    _subscriptions.clear();
    _subscriptions.push_back(Events::OnExpandMapDataLoaded.Subscribe(
        [this](const std::vector<std::shared_ptr<ExpandMapData>>& regions) { SetWorldMap(regions); }));
    _subscriptions.push_back(
        Events::OnExpandMapPurchased.Subscribe([this](std::shared_ptr<ExpandMapData> region) {
            if (region) {
                SetWorldMap(*region);
            }
        }));
    // The two pond handlers only extend the list; SetPondTile paints and occupies the cells.
    _subscriptions.push_back(
        Events::OnPondBuilded.Subscribe([this](MapPond* pond) { pondsInMap.push_back(pond); }));
    _subscriptions.push_back(Events::OnPondLoaded.Subscribe([this](const std::vector<MapPond*>& ponds) {
        pondsInMap.insert(pondsInMap.end(), ponds.begin(), ponds.end());
    }));
    _subscriptions.push_back(
        Events::OnBuildingBuilded.Subscribe([this](MapBuilding* building) { BuildingAddedToMap(building); }));
    _subscriptions.push_back(Events::OnBuildingLoaded.Subscribe(
        [this](const std::vector<MapBuilding*>& buildings) { OnBuildingLoaded(buildings); }));
    _subscriptions.push_back(Events::OnDrawTile.Subscribe(
        [this](Engine::Vec2Int pos, const Engine::RuleTile* tile) { SetTemporaryTile(pos, tile); }));
}

Engine::Vec3 MapInGridSystem::CellCentre(Engine::Vec2Int pos) const {
    return _grid ? _grid->CellToWorld(pos) : Engine::Vec3{float(pos.x) + 0.5f, float(pos.y) + 0.5f, 0.0f};
}

IBaseGround* MapInGridSystem::GetGridBaseByMatrix(Engine::Vec2Int pos) {
    // Outside the regions' bounding rectangle there is simply no cell; inside it, a missing cell
    // is a hole (a border cell or a gap between regions) that nothing should be asking about.
    if (pos.x < _originX || pos.y < _originY || pos.x >= _width || pos.y >= _height || !InArray(pos)) {
        return nullptr;
    }
    // Slot indexes the array unchecked, so the range test above has to come first. With a height
    // of 10, cell (3, 2) is entry 32.
    BaseGround* cell = Slot(pos);
    if (!cell) {
        Engine::Log::Error(std::string(TILE_MAP_ERROR_POSITION_MESSAGE) + "(" + std::to_string(pos.x) + ", " +
                           std::to_string(pos.y) + ")");
        return nullptr;
    }
    return cell;
}

Engine::SceneObject* MapInGridSystem::MakeCell(const Engine::ObjectTemplate& t, Engine::Vec2Int pos) {
    Engine::SceneObject& cell = GetScene().Instantiate(t, parentGrid);
    cell.SetWorldPosition(CellCentre(pos));
    cell.SetLocalRotation(0.0f);
    return &cell;
}

void MapInGridSystem::SetWorldMap(const std::vector<std::shared_ptr<ExpandMapData>>& regions) {
    pondsInMap.clear();
    buildingsInMap.clear();
    if (!_grid || !_baseGroundTemplate.IsValid()) {
        Engine::Log::Error("The grid has no tile layer or cell template; the town cannot be built");
        return;
    }

    // Cells are created under this object, so it has to exist before the first MakeCell.
    parentGrid = &GetScene().CreateObject("ParentGrid", &_grid->Object());

    int width = 0;
    int height = 0;
    int x0 = 0;
    int y0 = 0;
    bool first = true;
    // Width and height end up as exclusive end indices, not as sizes: regions spanning x from 4 to
    // 8 and from 8 to 12 give a width of 12 and an origin of 4. The first region seeds the origin,
    // since a starting value of 0 would win over every positive corner.
    for (const auto& region : regions) {
        if (!region) {
            continue;
        }
        width = std::max(width, region->EndMatrixIndex.x);
        height = std::max(height, region->EndMatrixIndex.y);
        if (first) {
            x0 = region->StartMatrixIndex.x;
            y0 = region->StartMatrixIndex.y;
            first = false;
        }
        x0 = std::min(x0, region->StartMatrixIndex.x);
        y0 = std::min(y0, region->StartMatrixIndex.y);
    }
    _width = width;
    _height = height;
    _originX = std::max(x0, 0);
    _originY = std::max(y0, 0);

    // Cells take their world positions when they are made, so the move comes before the loops. For
    // a width of 12 and a height of 10 it goes to the centre of cell (-7, -6), which is (-6.5,
    // -5.5) when the system starts at the origin; cell (6, 5) then has its centre at (0, 0).
    Object().SetWorldPosition(_grid->CellToWorld({-(width / 2) - 1, -(height / 2) - 1}));

    // The slots count from (0, 0) and not from the origin, so positions below the origin keep null
    // entries.
    baseGrounds.assign(std::size_t(width) * std::size_t(height), nullptr);

    for (const auto& region : regions) {
        if (!region) {
            continue;
        }
        for (int x = region->StartMatrixIndex.x; x < region->EndMatrixIndex.x; ++x) {
            for (int y = region->StartMatrixIndex.y; y < region->EndMatrixIndex.y; ++y) {
                // Negative or repeated cells break the content's rules; one cell per slot keeps
                // the grid sound anyway.
                if (!InArray({x, y}) || Slot({x, y})) {
                    continue;
                }
                Engine::SceneObject* cell = MakeCell(_baseGroundTemplate, {x, y});
                BaseGround* ground = cell->GetComponent<BaseGround>();
                if (!ground) {
                    Engine::Log::Error("The cell template has no BaseGround");
                    continue;
                }
                Slot({x, y}) = &ground->Initialize({x, y});
            }
        }
        if (!region->IsUnlocked && !region->IsDefaultExpand && _mapExpandTemplate.IsValid()) {
            // The region's cells are already in their slots here, and they must be:
            // InitializeObject looks each one up to block it and point it at the cover.
            Engine::SceneObject& cover = GetScene().Instantiate(_mapExpandTemplate, _expandMapParent);
            if (auto* expand = cover.GetComponentInChildren<IExpandMapCover>(true)) {
                expand->InitializeObject(this, region);
            } else {
                Engine::Log::Error("The cover template has no cover component");
            }
        }
    }

    if (!_boundBaseGroundTemplate.IsValid()) {
        return;
    }
    // Fills what the regions left empty, from the origin on. Border cells are not stored in a
    // slot, so a lookup there still returns null.
    for (int x = _originX; x < width; ++x) {
        for (int y = _originY; y < height; ++y) {
            if (Slot({x, y})) {
                continue;
            }
            Engine::SceneObject* border = MakeCell(_boundBaseGroundTemplate, {x, y});
            if (auto* cell = border->GetComponent<BaseGround>()) {
                // A ghost dragged over the border snaps to this cell and tests its footprint
                // from the cell's own position: a border cell left at the default (0, 0) would
                // pass the test there and sell the building at the town's corner.
                cell->InitializeBorder({x, y});
            } else if (auto* ground = border->GetComponent<IBaseGround>()) {
                ground->SetAvailableState(false);
            } else {
                border->SetLayer(BaseGround::BLOCKED_CELL_LAYER);
            }
        }
    }
}

void MapInGridSystem::SetWorldMap(const ExpandMapData& region) {
    for (int x = region.StartMatrixIndex.x; x < region.EndMatrixIndex.x; ++x) {
        for (int y = region.StartMatrixIndex.y; y < region.EndMatrixIndex.y; ++y) {
            if (InArray({x, y})) {
                // Works on the cells built at load: none are created, and empty slots are skipped.
                if (BaseGround* cell = Slot({x, y})) {
                    cell->Initialize({x, y});
                }
            }
        }
    }
}

// A new building comes here straight from its channel; loaded ones pass the test in
// OnBuildingLoaded first.
void MapInGridSystem::BuildingAddedToMap(MapBuilding* building) {
    if (!building) {
        return;
    }
    for (Engine::Vec2Int pos : building->GetGridsPosition()) {
        if (IBaseGround* cell = GetGridBaseByMatrix(pos)) {
            cell->SetMapObject(building);
        }
    }
    buildingsInMap.push_back(building);
}

void MapInGridSystem::OnBuildingLoaded(const std::vector<MapBuilding*>& buildings) {
    for (MapBuilding* building : buildings) {
        if (building && building->IsActiveAndOperation()) {
            BuildingAddedToMap(building);
        }
    }
}

void MapInGridSystem::SetPondTile(MapPond* pond) {
    if (!pond) {
        return;
    }
    // Without tile data or a variant the tile stays null, yet the pond's cells are still taken.
    const Engine::RuleTile* tile = nullptr;
    if (_pondTilesStaticData && pond->PondVariantID()) {
        tile = _pondTilesStaticData->GetTileRuleByID(*pond->PondVariantID());
    }
    for (Engine::Vec2Int pos : pond->GetGridsPosition()) {
        IBaseGround* cell = GetGridBaseByMatrix(pos);
        if (!cell) {
            continue;
        }
        if (_grid) {
            _grid->SetTile(pos, tile);
        }
        cell->SetAvailableState(false);
        cell->SetMapObject(pond);
    }
}

// Changes the picture only: neither the cell's availability nor its map object is touched, and the
// position is not checked here.
void MapInGridSystem::SetTemporaryTile(Engine::Vec2Int matrixPos, const Engine::RuleTile* tile) {
    if (_grid) {
        _grid->SetTile(matrixPos, tile);
    }
}

// Undoes the paint alone; the cell keeps whatever state and map object it has.
void MapInGridSystem::RemovePondTile(Engine::Vec2Int matrixPos) {
    if (_grid) {
        _grid->ClearTile(matrixPos);
    }
}

}  // namespace Mirewick::World
