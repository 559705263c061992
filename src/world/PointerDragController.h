#pragma once

#include <functional>
#include <vector>

#include "core/ChannelTypes.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"
#include "persistence/PaymentCurrency.h"

namespace Engine {
class Input;
class SceneObject;
class UiButton;
class UiText;
class UiWidget;
}  // namespace Engine

namespace Mirewick {
class ICameraController;
class ListingObjUI;
class SO_BuildingGeneralData;
class SO_BuildingStaticDatas;
}  // namespace Mirewick

namespace Mirewick::World {

class GridObject;

/// Edit mode: the player positions one object on the grid, either a ghost of a building or
/// decoration being bought or an existing one being moved.
///
/// The controller drags the current grid object under the finger, snapping it to the cell below,
/// and pans the camera while the finger rests near a screen edge. A fresh press only drags after
/// it has been held a moment, so taps on the panel's buttons never move the object; the press
/// that opened edit mode drags at once. Off the grid a snapped object stays put until the finger
/// is well away from it, so a finger slipping past the town's edge does not tear the object off
/// its last cell.
///
/// The panel's buttons follow the object on screen, under it, or over it when there is no room
/// below, and always whole on screen, so an object at the edge of the map never pushes its
/// buttons or price tags out of reach. What they do is not decided here: callers
/// install the actions through `DragGridObjectEvents`, so one panel serves buying several
/// copies, moving one object and the tutorials' scripted variants. Callers raise
/// `OnEditingModeStateChanged(true)` when they open edit mode; `ClosePanel` raises `false`.
///
/// The panel root must not be the controller's own object (hiding it would stop the drag), and
/// the button group's parent must cover the screen, since the group is placed in screen space.
class PointerDragController : public Engine::Component {
public:
    static constexpr float POINTER_DRAG_DEFAULT_DELAY = 0.2f;
    static constexpr float VIEW_PORT_X_VALUE = 0.15f;
    static constexpr float VIEW_PORT_Y_VALUE = 0.1f;
    static constexpr float CAMERA_MOVEMENT_PER_ZOOM_MULTIPLY = 0.6f;
    /// World units the finger must be from a snapped object, off the grid, to pull it free.
    static constexpr float RELEASE_FROM_GRID_DISTANCE = 2.0f;
    static constexpr int LEFT_BUTTON_MOUSE_ID = 0;
    /// Reference pixels kept clear between the button group and the screen's edges.
    static constexpr float BUTTON_GROUP_SCREEN_MARGIN = 16.0f;

    /// The panel's authored pieces; any widget may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* ui = nullptr;
        Engine::UiWidget* followingButtonTransform = nullptr;
        Engine::UiButton* addingButton = nullptr;
        Engine::UiButton* placingButton = nullptr;
        Engine::UiButton* cancelButton = nullptr;
        Engine::UiButton* applyButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
        Engine::UiText* applyText = nullptr;
        ListingObjUI* pebblesPriceTag = nullptr;
        ListingObjUI* shinyPebblesPriceTag = nullptr;
        /// Reference pixels (y down) from the bottom centre of the object (its footprint and
        /// picture) to the top centre of the button group; above the object the same gap applies.
        Engine::Vec3 followingButtonPositionOffset{};
        /// Builds the building ghost: an object carrying a `GridObject`.
        Engine::ObjectTemplate buildingOnEditingTemplate;
        /// When given, the building ghost takes each variant's footprint from its template, so
        /// a 3 × 3 building is tested and placed on 3 × 3 cells.
        const SO_BuildingStaticDatas* buildingCatalogue = nullptr;
    };

    PointerDragController() = default;
    explicit PointerDragController(Authored authored);

    // Opening edit mode.
    void SetEditingBuilding(Engine::Vec2 screenPos, const SO_BuildingGeneralData* data, int level);
    void SetEditingGridObject(Engine::Vec2 screenPos, GridObject* obj);

    // Buttons: each setter replaces what the button did and shows it.
    void SetAddingObjectCallBacks(std::function<void(GridObject*)> OnObjectAdded);
    void SetObjectPlacedCallBacks(std::function<void(GridObject*)> OnObjectPlaced);
    /// The apply button also applies the placement of the object edited now.
    void SetApplyButtonAction(Callback OnApply);
    void SetCancelButtonAction(Callback OnCancel);
    void SetCloseButtonAction(Callback OnClose);
    /// Moving an existing object: a placing and a cancel button, no apply and no price.
    void SetModifyObject(std::function<void(GridObject*)> OnObjectPlacedCallbacks, Callback OnCancel);
    void HideCloseButton();
    /// The apply button is enabled only while `canApply` holds for the edited object; null: always.
    void SetApplyButtonCondition(std::function<bool(GridObject*)> canApply);
    /// Hides the edited object where it stands and greys out the adding button, or undoes that.
    void SetEditedObjectShown(bool shown);
    /// Shows each price on its currency's tag; an empty list leaves the tags as they are.
    void SetStringPrice(const std::vector<PaymentCurrency>& payments);
    /// Puts the object on the cell at a world position, with the camera too if asked.
    void MoveInstantly(Engine::Vec2 pos, bool isMovingCamera);
    /// Puts a snapped object on the nearest cells where its whole footprint is free, from where it
    /// stands (staying when it fits there); false, and the object where it was, when none fits.
    bool MoveToFreeCells();
    /// How far, in cells on either axis, `MoveToFreeCells` looks.
    static constexpr int FREE_CELLS_SEARCH_DISTANCE = 64;
    void ClosePanel();

    /// Snaps the object to the cell at a world point, or lets it follow the point off the grid.
    void CheckingGrid(Engine::Vec2 worldPoint);

    // State, for the panel's callers and tests.
    GridObject* CurrentGridObject() const { return currentGridObject; }
    GridObject* BuildingOnEditing() const { return buildingOnEditing; }
    bool IsDragObject() const { return isDragObject; }
    bool IsPointerDrag() const { return isPointerDrag; }
    bool IsEditedObjectShown() const { return !_editedObjectHidden; }
    float CurrentMovementSpeedMultiply() const { return currentMovementSpeedMultiply; }

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnLateUpdate(float dt) override;
    void OnDestroy() override;

private:
    void InstallHooks();
    void SetEditingElement(Engine::Vec2 screenPos);
    void SetViewportThresholds();
    void PlaceFollowingButtons();
    void RefreshApplyButton();
    void EdgePanning(float dt);
    void FitGhostFootprint(const SO_BuildingGeneralData& data);
    void SetButtonAction(Engine::UiButton* button, Engine::Subscription& slot, Callback action);
    static void ShowWidget(Engine::UiWidget* widget, bool state);
    ICameraController* Camera();
    Engine::Input* GetInput() const;

    Engine::SceneObject* _ui = nullptr;
    Engine::UiWidget* _followingButtonTransform = nullptr;
    Engine::UiButton* _addingButton = nullptr;
    Engine::UiButton* _placingButton = nullptr;
    Engine::UiButton* _cancelButton = nullptr;
    Engine::UiButton* _applyButton = nullptr;
    Engine::UiButton* _closeButton = nullptr;
    Engine::UiText* applyText = nullptr;
    ListingObjUI* pebblesPriceTag = nullptr;
    ListingObjUI* shinyPebblesPriceTag = nullptr;
    Engine::Vec3 _followingButtonPositionOffset{};
    Engine::ObjectTemplate _buildingOnEditingTemplate;
    const SO_BuildingStaticDatas* _buildingCatalogue = nullptr;

    GridObject* buildingOnEditing = nullptr;
    ICameraController* cameraController = nullptr;
    GridObject* currentGridObject = nullptr;
    bool isDragObject = false;
    bool isPointerDrag = false;
    Engine::Vec2 currentPos{};
    float pointerDragDelayTimer = POINTER_DRAG_DEFAULT_DELAY;
    float currentMovementSpeedMultiply = 0.0f;
    float topViewport = 0.0f;
    float rightViewport = 0.0f;
    float downViewport = 0.0f;
    float leftViewport = 0.0f;
    std::function<bool(GridObject*)> _applyCondition;
    bool _editedObjectHidden = false;

    Engine::Subscription _addingAction;
    Engine::Subscription _placingAction;
    Engine::Subscription _applyAction;
    Engine::Subscription _cancelAction;
    Engine::Subscription _closeAction;
};

}  // namespace Mirewick::World
