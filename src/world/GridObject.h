#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "world/GridSnap.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick {
class SO_BuildingGeneralData;
}

namespace Mirewick::World {

class IBaseGround;
class IMapObject;
class PondGridDrawer;

/// The footprint of anything that occupies cells: buildings, decorations, construction sites,
/// the covers of locked regions, the ghosts dragged in edit mode and the pond-tile selectors.
///
/// A grid object follows the finger freely, snaps to a cell (colouring every footprint cell by
/// whether it may be used), commits there (reserving the cells) or is placed directly, and
/// releases its cells again. A placement is allowed exactly when every footprint cell is a
/// playable, available cell of the grid; costs, limits and tutorial rules are the callers'.
///
/// States: free-following (`SetFingerPosition`), snapped (`SetGridPosition`) and placed (either
/// `PlacingObject`); `CancelPlacement` releases the cells of a placed object, which keeps its
/// position. Committing only reserves the cells; the owner records itself on them afterwards.
class GridObject : public Engine::Component {
public:
    static constexpr const char* EDITING_LAYER_STR = "Editing";
    static constexpr const char* GRID_LAYER_STR = "Grid";

    GridObject() = default;
    /// `picture` may be null (an object shown only by its footprint markers).
    explicit GridObject(Engine::SpriteRenderer* picture, Engine::Color editingColor = DEFAULT_EDITING_COLOR)
        : _sr(picture), editingModeColor(editingColor) {}

    /// The picture keeps its own colours while edited: a see-through picture over the grass and
    /// the markers would read as other colours (a red toadstool as a brown one). The footprint
    /// markers show the placement instead.
    static constexpr Engine::Color DEFAULT_EDITING_COLOR = Engine::Color::White();

    /// Adds a footprint of `size` cells from the pivot towards +x and +y, pivot cell first,
    /// then row by row. Each snap shows `marker`.
    void CreateFootprint(Engine::Vec2Int size, const Engine::Sprite& marker);
    /// The same with markers that change sprite with their state.
    void CreateFootprint(Engine::Vec2Int size, const GridSnap::SpriteTable& markers);

    // Properties.
    const std::string& ObjectVariantName() const { return objectVariantName; }
    IMapObject* MapObject() const { return mapObject; }
    Engine::Vec2Int MatrixPos() const { return pivotMatrixPos; }
    IBaseGround* CurrentBaseGround() const { return currentBaseGround; }
    bool CurrentSnapState() const { return currentSnapState; }
    /// The object's visual centre: its transform's world (x, y) plus the pivot offset.
    Engine::Vec2 WorldPos() const;
    const std::vector<GridSnap*>& GridSnaps() const { return _gridSnaps; }
    Engine::SpriteRenderer* Picture() const { return _sr; }
    void SetPicture(Engine::SpriteRenderer* picture) { _sr = picture; }
    Engine::Color EditingModeColor() const { return editingModeColor; }
    PondGridDrawer* GridDrawer() const { return gridDrawer; }

    /// Shows or hides the object; hiding calls `OnDeactive`.
    void SetActive(bool state);
    /// Shows or hides the picture and the footprint markers only: the object stays active where
    /// it is (a pooled decoration dragged as a ghost must not count as free while hidden).
    void SetVisible(bool state);
    bool IsVisible() const { return _visible; }
    /// Covered positions, in footprint order.
    std::vector<Engine::Vec2Int> GetGridsPosition() const;
    /// Follows a world point; no cell is under any snap.
    void SetFingerPosition(Engine::Vec2 pos);
    /// Snaps to a cell and checks every footprint cell.
    void SetGridPosition(IBaseGround* ground);
    /// Every footprint cell is playable and available (stops at the first that is not).
    bool CheckAvailableGrid() const;
    /// Commits at the snapped cell; false (and nothing changed) when the placement is not allowed.
    bool PlacingObject();
    /// Places at `matrixPos` without testing the cells (loading, moving back).
    void PlacingObject(Engine::Vec2Int matrixPos);
    /// Frees the footprint's cells and clears their map objects.
    void CancelPlacement();
    void ApplyPlacement();
    /// Footprint markers are shown exactly while an editing mode is on.
    void SetEditingModeState(bool state);
    /// Tints the object and moves it to the "Editing" sorting layer while it is being edited.
    void SetObjectOnEdit(bool state);
    /// Shows a building variant at a level on the picture; only the name changes when the level
    /// is missing.
    void SetSpriteElement(const SO_BuildingGeneralData& buildingData, int level);
    /// Keeps the pond editor's drawer and lets it attach its preview handlers to this object.
    template <class Drawer>
    void SetTileDrawer(Drawer* drawer) {
        gridDrawer = drawer;
        if (drawer) {
            drawer->Initialize(this);
        }
    }
    void ModifyGridSnap(std::vector<GridSnap*> gridSnaps, Engine::Vec2 pivotOffset);
    void SetPivotOffset(Engine::Vec2 pivotOffset) { _pivotOffset = pivotOffset; }

    std::function<void(Engine::Vec2Int)> OnGridSnaping;
    std::function<void()> OnFingerSnaping;
    std::function<void()> OnPlacingObject;
    std::function<void()> OnApplyPlacement;
    std::function<void()> OnDeactive;

protected:
    void OnFirstFrame() override;

private:
    void SetSortingLayers(const char* layer, int markerOrder);

    std::string objectVariantName;
    Engine::SpriteRenderer* _sr = nullptr;
    std::vector<GridSnap*> _gridSnaps;
    Engine::Color editingModeColor = DEFAULT_EDITING_COLOR;
    Engine::Vec2 _pivotOffset;
    IMapObject* mapObject = nullptr;
    Engine::Vec2Int pivotMatrixPos;
    IBaseGround* currentBaseGround = nullptr;
    bool currentSnapState = false;
    bool _visible = true;
    PondGridDrawer* gridDrawer = nullptr;
    Engine::Subscription _editingModeSubscription;
};

}  // namespace Mirewick::World
