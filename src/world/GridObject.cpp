/*
 * Moves a placeable object over the grid and keeps the snaps of its footprint, one per cell, in
 * step with it. During a drag, SetFingerPosition clears the snapped cell while SetGridPosition
 * stores one and has the snaps check their cells; PlacingObject then commits at the stored cell.
 * The committed pivot is what GetGridsPosition builds on, so it lags behind the drag until the
 * placement succeeds. Callbacks are optional and run after the state they report has been set.
 */
#include "world/GridObject.h"

#include <algorithm>

#include "buildings/SO_BuildingGeneralData.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/GridSnap.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"
#include "world/IMapObject.h"
#include "world/SO_BuildingID.h"

namespace Mirewick::World {

namespace {

constexpr int PIXELS_PER_CELL = 128;
// Building pictures rise this far above their footprint (roofs, flags, smoke).
constexpr int BUILDING_PICTURE_HEADROOM = 96;

/// The cells of a `size` footprint from the pivot towards +x and +y, pivot first, row by row.
template <class Make>
void ForEachFootprintCell(Engine::Vec2Int size, Make make) {
    // A 2x2 footprint is visited as (0, 0), (1, 0), (0, 1), (1, 1); a zero or negative side visits
    // nothing.
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            make(Engine::Vec2Int{x, y});
        }
    }
}

}  // namespace

void GridObject::CreateFootprint(Engine::Vec2Int size, const Engine::Sprite& marker) {
    // Snaps are appended, so a second call adds to the footprint instead of replacing it.
    ForEachFootprintCell(size, [&](Engine::Vec2Int offset) {
        _gridSnaps.push_back(&GridSnap::Create(Object(), offset, marker));
    });
}

void GridObject::CreateFootprint(Engine::Vec2Int size, const GridSnap::SpriteTable& markers) {
    ForEachFootprintCell(size, [&](Engine::Vec2Int offset) {
        _gridSnaps.push_back(&GridSnap::Create(Object(), offset, markers));
    });
}

void GridObject::OnFirstFrame() {
    // The handler captures this, so the subscription is held in a member and must not outlive the
    // object.
    _editingModeSubscription = StaticEventsManager::OnEditingModeStateChanged.Subscribe(
        [this](bool state) { SetEditingModeState(state); });
    mapObject = Object().GetComponent<IMapObject>();
}

Engine::Vec2 GridObject::WorldPos() const {
    // Adds back the offset that SetFingerPosition subtracts: with an offset of (0.5, 0.5), a
    // finger at (3, 4) puts the object at (2.5, 3.5), and this returns (3, 4) again.
    return Object().WorldPosition().XY() + _pivotOffset;
}

void GridObject::SetActive(bool state) {
    Object().SetActive(state);
    // The callback runs on each call with false, even if the object was already inactive.
    if (!state && OnDeactive) {
        OnDeactive();
    }
}

void GridObject::SetVisible(bool state) {
    _visible = state;
    if (_sr) {
        _sr->SetVisible(state);
    }
    for (GridSnap* snap : _gridSnaps) {
        if (snap->Marker()) {
            snap->Marker()->SetVisible(state);
        }
    }
}

std::vector<Engine::Vec2Int> GridObject::GetGridsPosition() const {
    std::vector<Engine::Vec2Int> positions;
    positions.reserve(_gridSnaps.size());
    for (const GridSnap* snap : _gridSnaps) {
        // With the pivot at (12, 14), a snap offset of (1, 0) gives cell (13, 14).
        positions.push_back(pivotMatrixPos + snap->GridOffsetFromMain());
    }
    return positions;
}

void GridObject::SetFingerPosition(Engine::Vec2 pos) {
    Engine::Vec2 p = pos - _pivotOffset;
    Object().SetWorldPosition({p.x, p.y, 0.0f});
    // Forgetting the cell makes PlacingObject refuse until the object is snapped again.
    currentBaseGround = nullptr;
    currentSnapState = false;
    for (GridSnap* snap : _gridSnaps) {
        snap->SetNoGrid();
    }
    if (OnFingerSnaping) {
        OnFingerSnaping();
    }
}

void GridObject::SetGridPosition(IBaseGround* ground) {
    // A null cell changes nothing, so an earlier snap stays in force.
    if (!ground) {
        return;
    }
    Engine::Vec2 p = ground->GetWorldPosition();
    Object().SetWorldPosition({p.x, p.y, 0.0f});
    // Only the pointer is kept, and PlacingObject reads it later, so the cell must still exist by
    // then.
    currentBaseGround = ground;
    currentSnapState = true;
    const Engine::Vec2Int pivot = ground->GetMatrixPosition();
    // The snaps are checked before the callback, so a listener that asks CheckAvailableGrid gets
    // the answer for the new cell.
    for (GridSnap* snap : _gridSnaps) {
        snap->CheckingGridSnap(pivot);
    }
    if (OnGridSnaping) {
        OnGridSnaping(pivot);
    }
}

bool GridObject::CheckAvailableGrid() const {
    // An empty footprint counts as available, because all_of is true for an empty range.
    return std::all_of(_gridSnaps.begin(), _gridSnaps.end(),
                       [](const GridSnap* snap) { return snap->CheckingIsAvailabePlacement(); });
}

bool GridObject::PlacingObject() {
    // Without a snapped cell there is no pivot to commit at, whatever the footprint says.
    if (!currentBaseGround || !CheckAvailableGrid()) {
        return false;
    }
    // Nothing is committed until every cell has passed, so a partly blocked footprint leaves no
    // cells taken.
    for (GridSnap* snap : _gridSnaps) {
        snap->SnapObject();
    }
    pivotMatrixPos = currentBaseGround->GetMatrixPosition();
    if (OnPlacingObject) {
        OnPlacingObject();
    }
    return true;
}

// Commits at a known cell without checking availability or calling OnPlacingObject, and leaves the
// snapped cell of a drag as it was. If the grid or the cell is not found, the object keeps its
// world position, yet the pivot and the snaps are still updated.
void GridObject::PlacingObject(Engine::Vec2Int matrixPos) {
    pivotMatrixPos = matrixPos;
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(matrixPos) : nullptr) {
        Engine::Vec2 p = cell->GetWorldPosition();
        Object().SetWorldPosition({p.x, p.y, 0.0f});
    }
    for (GridSnap* snap : _gridSnaps) {
        snap->SnapObject(matrixPos);
    }
}

// Passed on to the snaps alone; the committed pivot and the object's position stay unchanged.
void GridObject::CancelPlacement() {
    for (GridSnap* snap : _gridSnaps) {
        snap->CancelPlacement();
    }
}

void GridObject::ApplyPlacement() {
    if (OnApplyPlacement) {
        OnApplyPlacement();
    }
}

void GridObject::SetEditingModeState(bool state) {
    for (GridSnap* snap : _gridSnaps) {
        snap->SetActiveGrid(state);
    }
}

// The order applies to the markers only; the main picture changes its layer and keeps its own
// order.
void GridObject::SetSortingLayers(const char* layer, int markerOrder) {
    if (_sr) {
        _sr->SetSortingLayer(layer);
    }
    for (GridSnap* snap : _gridSnaps) {
        snap->SetSpriteLayer(layer);
        if (snap->Marker()) {
            snap->Marker()->SetOrderInLayer(markerOrder);
        }
    }
}

void GridObject::SetObjectOnEdit(bool state) {
    if (_sr) {
        // Leaving edit mode resets the tint to white, so any other colour set on the picture is
        // lost.
        _sr->SetColor(state ? editingModeColor : Engine::Color::White());
    }
    SetSortingLayers(state ? EDITING_LAYER_STR : GRID_LAYER_STR,
                     state ? GridSnap::EDITING_ORDER_IN_LAYER : 0);
}

void GridObject::SetSpriteElement(const SO_BuildingGeneralData& buildingData, int level) {
    // Set before the early return, so the name changes even when the level has no data or there is
    // no renderer.
    objectVariantName = buildingData.VariantID ? buildingData.VariantID->ID : std::string();
    auto it = std::find_if(buildingData.DataPerLevels.begin(), buildingData.DataPerLevels.end(),
                           [level](const SO_BuildingDataPerLevel& d) { return d.Level == level; });
    if (it == buildingData.DataPerLevels.end() || !_sr) {
        return;
    }
    // Building pictures span their footprint's width and rise above it by a fixed headroom.
    int columns = 1;
    int rows = 1;
    if (!_gridSnaps.empty()) {
        // The size comes from the spread of the offsets, so it also holds for snaps that do not
        // start at zero. Offsets 0 to 2 across and 0 to 1 up give 3 columns and 2 rows, a picture
        // of 384 by 352 pixels.
        auto [minX, maxX] = std::minmax_element(_gridSnaps.begin(), _gridSnaps.end(), [](auto* a, auto* b) {
            return a->GridOffsetFromMain().x < b->GridOffsetFromMain().x;
        });
        auto [minY, maxY] = std::minmax_element(_gridSnaps.begin(), _gridSnaps.end(), [](auto* a, auto* b) {
            return a->GridOffsetFromMain().y < b->GridOffsetFromMain().y;
        });
        columns = (*maxX)->GridOffsetFromMain().x - (*minX)->GridOffsetFromMain().x + 1;
        rows = (*maxY)->GridOffsetFromMain().y - (*minY)->GridOffsetFromMain().y + 1;
    }
    Engine::Sprite picture(it->BuildingIcon,
                           {columns * PIXELS_PER_CELL, rows * PIXELS_PER_CELL + BUILDING_PICTURE_HEADROOM});
    // The new sprite takes over the current pivot, so that changing level does not shift the
    // picture's anchor.
    picture.pivot = _sr->GetSprite().pivot;
    _sr->SetSprite(picture);
    _sr->Object().SetLocalPosition(it->SpriteOffset);
    _sr->Object().SetLocalScale(it->SpriteScale);
}

// Replaces the footprint without moving the object or notifying the old snaps; the new offset
// takes effect the next time a position is read or a finger position set.
void GridObject::ModifyGridSnap(std::vector<GridSnap*> gridSnaps, Engine::Vec2 pivotOffset) {
    _gridSnaps = std::move(gridSnaps);
    _pivotOffset = pivotOffset;
}

}  // namespace Mirewick::World
