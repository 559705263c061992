/*
 * Runs the edit in which a building ghost or an existing grid object is dragged over the town with
 * a group of buttons following it. Callers drive it through the DragGridObjectEvents hooks: an
 * opener sets currentGridObject and resets the edit state, then button actions, prices and the
 * apply condition go on top. During the edit OnUpdate feeds the held pointer to CheckingGrid,
 * which snaps the object to a cell or lets it float, and OnLateUpdate pans the camera at the
 * screen edges and re-places the buttons. ClosePanel clears the shared state and announces the end
 * of editing.
 */
#include "world/PointerDragController.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/DragGridObjectEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"
#include "world/IBaseGround.h"
#include "world/ICameraController.h"
#include "world/IMapInGridSystem.h"
#include "world/NearestFreeCells.h"
#include "world/SO_BuildingID.h"

namespace Mirewick::World {

namespace {

// Used for new footprint markers when the ghost has no snap to copy from, or its first snap has no
// marker picture.
const char* const DEFAULT_MARKER_PATH = "markers/footprint_neutral.svg";

}  // namespace

PointerDragController::PointerDragController(Authored authored)
    : _ui(authored.ui),
      _followingButtonTransform(authored.followingButtonTransform),
      _addingButton(authored.addingButton),
      _placingButton(authored.placingButton),
      _cancelButton(authored.cancelButton),
      _applyButton(authored.applyButton),
      _closeButton(authored.closeButton),
      applyText(authored.applyText),
      pebblesPriceTag(authored.pebblesPriceTag),
      shinyPebblesPriceTag(authored.shinyPebblesPriceTag),
      _followingButtonPositionOffset(authored.followingButtonPositionOffset),
      _buildingOnEditingTemplate(std::move(authored.buildingOnEditingTemplate)),
      _buildingCatalogue(authored.buildingCatalogue) {}

void PointerDragController::OnCreate() {
    InstallHooks();
    cameraController = StaticInterface::WorldCameraController;

    // Without a ghost, existing grid objects can still be edited; SetEditingBuilding then logs an
    // error and closes the panel.
    if (_buildingOnEditingTemplate.IsValid()) {
        Engine::SceneObject& ghost = GetScene().Instantiate(_buildingOnEditingTemplate);
        buildingOnEditing = ghost.GetComponent<GridObject>();
        if (buildingOnEditing) {
            // The ghost is hidden whenever edit mode starts, so it would miss the news: its
            // markers are shown up front and the editing channel hides them after each close.
            buildingOnEditing->SetEditingModeState(true);
            buildingOnEditing->SetActive(false);
        } else {
            Engine::Log::Error("The building ghost template has no GridObject");
            ghost.SetActive(false);
        }
    }
    SetViewportThresholds();

    // The panel starts closed; each opener shows the buttons it needs.
    for (Engine::UiButton* button :
         {_addingButton, _placingButton, _cancelButton, _applyButton, _closeButton}) {
        ShowWidget(button, false);
    }
    for (ListingObjUI* tag : {pebblesPriceTag, shinyPebblesPriceTag}) {
        if (tag) {
            tag->SetActive(false);
        }
    }
    if (_ui) {
        _ui->SetActive(false);
    }
}

// The hooks capture this controller, so each one is emptied before that pointer goes stale. A hook
// added to InstallHooks needs its line here too.
void PointerDragController::OnDestroy() {
    using Events = DragGridObjectEvents;
    Events::ClosePanel = nullptr;
    Events::SetStringPrice = nullptr;
    Events::SetEditingBuilding = nullptr;
    Events::SetGridObject = nullptr;
    Events::SetPosition = nullptr;
    Events::SetAddingObjectAction = nullptr;
    Events::SetApplyButtonAction = nullptr;
    Events::SetCancelButtonAction = nullptr;
    Events::SetCloseButtonAction = nullptr;
    Events::SetModifyObject = nullptr;
    Events::HideCloseButton = nullptr;
    Events::SetApplyButtonCondition = nullptr;
    Events::SetEditedObjectShown = nullptr;
    Events::GetEditedObject = nullptr;
    Events::MoveToFreeCells = nullptr;
}

// Each hook is one slot, so installing replaces whatever was set before. Callers open an edit
// first, through SetEditingBuilding or SetGridObject, and set prices, conditions and actions
// afterwards, because opening resets the price tag and the apply condition.
void PointerDragController::InstallHooks() {
    using Events = DragGridObjectEvents;
    Events::ClosePanel = [this] { ClosePanel(); };
    Events::SetStringPrice = [this](const std::vector<PaymentCurrency>& payments) {
        SetStringPrice(payments);
    };
    Events::SetEditingBuilding = [this](Engine::Vec2 screenPos, const SO_BuildingGeneralData* data,
                                        int level) { SetEditingBuilding(screenPos, data, level); };
    Events::SetGridObject = [this](Engine::Vec2 screenPos, GridObject* obj) {
        SetEditingGridObject(screenPos, obj);
    };
    Events::SetPosition = [this](Engine::Vec2 pos, bool isMovingCamera) {
        MoveInstantly(pos, isMovingCamera);
    };
    Events::SetAddingObjectAction = [this](std::function<void(GridObject*)> action) {
        SetAddingObjectCallBacks(std::move(action));
    };
    Events::SetApplyButtonAction = [this](Callback action) { SetApplyButtonAction(std::move(action)); };
    Events::SetCancelButtonAction = [this](Callback action) { SetCancelButtonAction(std::move(action)); };
    Events::SetCloseButtonAction = [this](Callback action) { SetCloseButtonAction(std::move(action)); };
    Events::SetModifyObject = [this](std::function<void(GridObject*)> placed, Callback cancel) {
        SetModifyObject(std::move(placed), std::move(cancel));
    };
    Events::HideCloseButton = [this] { HideCloseButton(); };
    Events::SetApplyButtonCondition = [this](std::function<bool(GridObject*)> canApply) {
        SetApplyButtonCondition(std::move(canApply));
    };
    Events::SetEditedObjectShown = [this](bool shown) { SetEditedObjectShown(shown); };
    // Answers null outside an edit, since ClosePanel clears the object.
    Events::GetEditedObject = [this] { return currentGridObject; };
    Events::MoveToFreeCells = [this] { return MoveToFreeCells(); };
}

// The camera may not have been registered yet when OnCreate ran, so the lookup is repeated until
// it yields one. Callers still have to handle null.
ICameraController* PointerDragController::Camera() {
    if (!cameraController) {
        cameraController = StaticInterface::WorldCameraController;
    }
    return cameraController;
}

Engine::Input* PointerDragController::GetInput() const {
    return GetScene().Service<Engine::Input>();
}

// A missing widget is skipped, so a panel may leave out buttons it has no use for.
void PointerDragController::ShowWidget(Engine::UiWidget* widget, bool state) {
    if (widget) {
        widget->SetVisible(state);
    }
}

void PointerDragController::SetViewportThresholds() {
    ICameraController* camera = Camera();
    if (!camera || !camera->WorldCamera()) {
        return;
    }
    // Viewport fractions run upward from the bottom; screen pixels run downward from the top.
    const Engine::Rect vp = camera->WorldCamera()->PixelViewport();
    // With a viewport 1000 pixels high starting at y 0, a fraction of 0.1 would put the top
    // threshold at screenY(0.9) = 100 and the bottom one at screenY(0.1) = 900. Without a camera
    // the old thresholds stay.
    auto screenX = [&vp](float viewportX) { return vp.x + viewportX * vp.w; };
    auto screenY = [&vp](float viewportY) { return vp.y + (1.0f - viewportY) * vp.h; };
    topViewport = screenY(1.0f - VIEW_PORT_Y_VALUE);
    rightViewport = screenX(1.0f - VIEW_PORT_X_VALUE);
    downViewport = screenY(VIEW_PORT_Y_VALUE);
    leftViewport = screenX(VIEW_PORT_X_VALUE);
}

void PointerDragController::SetEditingBuilding(Engine::Vec2 screenPos, const SO_BuildingGeneralData* data,
                                               int level) {
    if (!buildingOnEditing || !data) {
        // Leaving edit mode switched on with nothing to edit would keep the player busy for good.
        Engine::Log::Error(!data ? "No building data to edit" : "There is no building ghost to edit with");
        ClosePanel();
        return;
    }
    FitGhostFootprint(*data);
    buildingOnEditing->SetSpriteElement(*data, level);
    // Has to be set before SetEditingElement, which uses currentGridObject without a null check.
    currentGridObject = buildingOnEditing;
    SetEditingElement(screenPos);
}

void PointerDragController::SetEditingGridObject(Engine::Vec2 screenPos, GridObject* obj) {
    // A null object closes the panel for the same reason as in SetEditingBuilding: edit mode may
    // already be on and would have nothing to end it.
    if (!obj) {
        Engine::Log::Error("No grid object to edit");
        ClosePanel();
        return;
    }
    currentGridObject = obj;
    SetEditingElement(screenPos);
}

// Gives the ghost one snap per cell of the variant's footprint. Without a catalogue, a variant ID
// or a template the ghost keeps the footprint of its last use.
void PointerDragController::FitGhostFootprint(const SO_BuildingGeneralData& data) {
    if (!_buildingCatalogue || !data.VariantID) {
        return;
    }
    const MapBuildingTemplateData* buildingTemplate =
        _buildingCatalogue->GetBuildingTemplateByID(data.VariantID->ID);
    if (!buildingTemplate) {
        return;
    }
    const Engine::Vec2Int size = buildingTemplate->Footprint;
    const std::vector<GridSnap*>& current = buildingOnEditing->GridSnaps();

    // Offsets run along x first, then y: a 3 by 2 footprint gives (0,0), (1,0), (2,0), (0,1),
    // (1,1), (2,1). The comparison below goes by index, so the same cells in another order also
    // lead to a rebuild.
    std::vector<Engine::Vec2Int> wanted;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            wanted.push_back({x, y});
        }
    }
    // Equal sizes are checked first, which keeps current[i] in range; the loop stops at the first
    // difference.
    bool same = current.size() == wanted.size();
    for (std::size_t i = 0; same && i < wanted.size(); ++i) {
        same = current[i]->GridOffsetFromMain() == wanted[i];
    }
    if (same) {
        return;
    }

    // New snaps look like the authored ones and keep their shown or hidden state.
    Engine::Sprite marker(DEFAULT_MARKER_PATH);
    GridSnap::ColorTable colors = GridSnap::DEFAULT_COLORS;
    // The first existing snap serves as the pattern for the new ones. With none, the default
    // marker and colours are used and the new snaps are shown.
    const GridSnap* model = current.empty() ? nullptr : current.front();
    bool shown = true;
    if (model) {
        if (model->Marker()) {
            marker = model->Marker()->GetSprite();
        }
        colors = model->Colors();
        shown = model->Object().IsActiveSelf();
    }
    std::vector<GridSnap*> fresh;
    for (Engine::Vec2Int offset : wanted) {
        GridSnap& snap =
            model && model->HasStateSprites()
                ? GridSnap::Create(buildingOnEditing->Object(), offset, model->StateSprites(), colors)
                : GridSnap::Create(buildingOnEditing->Object(), offset, marker, colors);
        snap.SetActiveGrid(shown);
        fresh.push_back(&snap);
    }
    // The old snaps go after the new ones are made, because the pattern snap is one of them and
    // its pictures are read during that loop.
    for (GridSnap* old : current) {
        old->Object().SetActive(false);
        old->Object().Destroy();
    }
    // The visual centre of a footprint that grows from its pivot cell towards +x and +y.
    const Engine::Vec2 centre{float(size.x - 1) * 0.5f, float(size.y - 1) * 0.5f};
    // A 3 by 2 footprint has its centre at (1, 0.5) from the pivot cell; a single cell has it at
    // (0, 0).
    buildingOnEditing->ModifyGridSnap(std::move(fresh), centre);
}

// Shared last step of both openers; currentGridObject must already be set. It resets what an
// earlier edit may have left behind: the hidden flag, the apply condition and the adding button's
// state.
void PointerDragController::SetEditingElement(Engine::Vec2 screenPos) {
    isDragObject = true;
    // The finger that opened edit mode drags at once.
    isPointerDrag = true;
    ICameraController* camera = Camera();
    // The zoom is read once per edit, so edge panning keeps this speed until the next opening.
    // Without a camera the speed is zero.
    currentMovementSpeedMultiply =
        camera ? camera->CurrentCameraZoom() * CAMERA_MOVEMENT_PER_ZOOM_MULTIPLY : 0.0f;
    pointerDragDelayTimer = POINTER_DRAG_DEFAULT_DELAY;
    // The window may have changed size since creation.
    SetViewportThresholds();
    if (camera && camera->WorldCamera()) {
        // The object is put under the finger before it is made visible and active below, so it
        // does not first appear at its old place.
        CheckingGrid(camera->WorldCamera()->ScreenToWorld(screenPos));
    }
    currentGridObject->SetObjectOnEdit(true);
    currentGridObject->SetVisible(true);
    currentGridObject->SetActive(true);
    _editedObjectHidden = false;
    // A condition belongs to one edit; the opener sets its own after this call, or the apply
    // button stays enabled.
    SetApplyButtonCondition(nullptr);
    if (_addingButton) {
        _addingButton->SetInteractable(true);
    }
    // Starts at zero until SetStringPrice fills it in. SetModifyObject hides the tag again for a
    // move, so it has to come after the opening.
    if (pebblesPriceTag) {
        pebblesPriceTag->SetTitle("0");
        pebblesPriceTag->SetActive(true);
    }
    if (_ui) {
        _ui->SetActive(true);
    }
}

// Every button has its own slot, so storing the new subscription replaces the one held for the
// previous action. An empty action still shows the button; a missing button drops the action.
void PointerDragController::SetButtonAction(Engine::UiButton* button, Engine::Subscription& slot,
                                            Callback action) {
    if (!button) {
        return;
    }
    slot = button->OnClick.Subscribe(std::move(action));
    ShowWidget(button, true);
}

void PointerDragController::SetAddingObjectCallBacks(std::function<void(GridObject*)> OnObjectAdded) {
    // The object is read when the button is pressed, not now, so the callback gets whatever is
    // being edited at that moment.
    SetButtonAction(_addingButton, _addingAction, [this, OnObjectAdded = std::move(OnObjectAdded)] {
        if (OnObjectAdded) {
            OnObjectAdded(currentGridObject);
        }
    });
}

void PointerDragController::SetObjectPlacedCallBacks(std::function<void(GridObject*)> OnObjectPlaced) {
    SetButtonAction(_placingButton, _placingAction, [this, OnObjectPlaced = std::move(OnObjectPlaced)] {
        if (OnObjectPlaced) {
            OnObjectPlaced(currentGridObject);
        }
    });
}

void PointerDragController::SetApplyButtonAction(Callback OnApply) {
    // Taken now and not at the press, unlike the adding and placing actions: the button stays tied
    // to this object even if currentGridObject changes. Set before an edit is open, the press runs
    // OnApply alone.
    GridObject* applied = currentGridObject;
    SetButtonAction(_applyButton, _applyAction, [applied, OnApply = std::move(OnApply)] {
        if (applied) {
            // The placement is settled before OnApply runs, so the callback meets the object after
            // ApplyPlacement.
            applied->ApplyPlacement();
        }
        if (OnApply) {
            OnApply();
        }
    });
}

void PointerDragController::SetCancelButtonAction(Callback OnCancel) {
    SetButtonAction(_cancelButton, _cancelAction, [OnCancel = std::move(OnCancel)] {
        if (OnCancel) {
            OnCancel();
        }
    });
}

void PointerDragController::SetCloseButtonAction(Callback OnClose) {
    SetButtonAction(_closeButton, _closeAction, [OnClose = std::move(OnClose)] {
        if (OnClose) {
            OnClose();
        }
    });
}

// Sets the panel up for moving an object: placing and cancel are shown and apply is hidden.
void PointerDragController::SetModifyObject(std::function<void(GridObject*)> OnObjectPlacedCallbacks,
                                            Callback OnCancel) {
    ShowWidget(_applyButton, false);
    // Moving costs nothing: no price tag, rather than a "0" that reads as a price.
    for (ListingObjUI* tag : {pebblesPriceTag, shinyPebblesPriceTag}) {
        if (tag) {
            tag->SetActive(false);
        }
    }
    SetObjectPlacedCallBacks(std::move(OnObjectPlacedCallbacks));
    SetCancelButtonAction(std::move(OnCancel));
}

void PointerDragController::HideCloseButton() {
    ShowWidget(_closeButton, false);
}

// An empty condition means apply is enabled. The condition is tested at once and again in each
// late update of an edit, so it should be cheap and free of side effects; set outside an edit, it
// is called with a null object.
void PointerDragController::SetApplyButtonCondition(std::function<bool(GridObject*)> canApply) {
    _applyCondition = std::move(canApply);
    RefreshApplyButton();
}

void PointerDragController::RefreshApplyButton() {
    if (_applyButton) {
        _applyButton->SetInteractable(!_applyCondition || _applyCondition(currentGridObject));
    }
}

// Hides the picture while the object stays the one being edited. The adding button follows along,
// so a hidden object cannot be added.
void PointerDragController::SetEditedObjectShown(bool shown) {
    if (!currentGridObject) {
        return;
    }
    _editedObjectHidden = !shown;
    currentGridObject->SetVisible(shown);
    if (_addingButton) {
        _addingButton->SetInteractable(shown);
    }
    // OnUpdate returns early while the object is hidden and would not end the drag itself, so it
    // is ended here; otherwise OnLateUpdate would go on panning at the screen edges. After showing
    // the object again, the pointer has to be held for the full delay.
    if (!shown) {
        isPointerDrag = false;
        pointerDragDelayTimer = POINTER_DRAG_DEFAULT_DELAY;
    }
}

void PointerDragController::SetStringPrice(const std::vector<PaymentCurrency>& payments) {
    ListingObjUI::ShowPrices(payments, pebblesPriceTag, shinyPebblesPriceTag);
}

// Takes a world position, whereas the openers take a screen position. The camera moves there too
// if asked.
void PointerDragController::MoveInstantly(Engine::Vec2 pos, bool isMovingCamera) {
    if (isMovingCamera) {
        if (ICameraController* camera = Camera()) {
            camera->MoveCamera(pos);
        }
    }
    CheckingGrid(pos);
}

// Searches from the cell the object rests on, so an object that floats without a cell answers
// false. Each false return leaves the object where it is.
bool PointerDragController::MoveToFreeCells() {
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    if (!grid || !currentGridObject || !currentGridObject->CurrentBaseGround()) {
        return false;
    }
    std::vector<Engine::Vec2Int> footprint;
    for (const GridSnap* snap : currentGridObject->GridSnaps()) {
        footprint.push_back(snap->GridOffsetFromMain());
    }
    const std::optional<Engine::Vec2Int> pivot =
        NearestFreeCells::Find(*grid, currentGridObject->CurrentBaseGround()->GetMatrixPosition(), footprint,
                               FREE_CELLS_SEARCH_DISTANCE);
    // The search answers with matrix coordinates, so the cell itself is looked up again before the
    // object is put on it.
    IBaseGround* cell = pivot ? grid->GetGridBaseByMatrix(*pivot) : nullptr;
    if (!cell) {
        return false;
    }
    currentGridObject->SetGridPosition(cell);
    PlaceFollowingButtons();
    return true;
}

// Also called by the openers when they have nothing to edit, so it has to work with no current
// object.
void PointerDragController::ClosePanel() {
    if (currentGridObject) {
        currentGridObject->SetObjectOnEdit(false);
        // The object may be a pooled decoration that is shown again later as itself.
        currentGridObject->SetVisible(true);
        currentGridObject->SetActive(false);
    }
    _editedObjectHidden = false;
    // Cleared while currentGridObject is still set, so the old condition is not asked about a null
    // object.
    SetApplyButtonCondition(nullptr);
    if (_addingButton) {
        _addingButton->SetInteractable(true);
    }
    // Apply is left out: its visibility carries over to the next edit, unless SetModifyObject
    // hides it or SetApplyButtonAction shows it.
    for (Engine::UiButton* button : {_addingButton, _placingButton, _cancelButton, _closeButton}) {
        ShowWidget(button, false);
    }
    for (ListingObjUI* tag : {pebblesPriceTag, shinyPebblesPriceTag}) {
        if (tag) {
            tag->SetActive(false);
        }
    }
    isDragObject = false;
    isPointerDrag = false;
    pointerDragDelayTimer = POINTER_DRAG_DEFAULT_DELAY;
    currentGridObject = nullptr;
    // Sent after the edit state is cleared, so a listener that asks GetEditedObject gets null and
    // not the object just released.
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    if (_ui) {
        _ui->SetActive(false);
    }
}

// A cell under the point takes the object. With no collider there, a floating object follows the
// point, while a snapped one holds on until the point is far enough away. The buttons are
// re-placed in each of these cases.
void PointerDragController::CheckingGrid(Engine::Vec2 worldPoint) {
    if (!currentGridObject) {
        return;
    }
    const Engine::Physics2D* physics = GetScene().Service<Engine::Physics2D>();
    Engine::BoxCollider2D* hit = physics ? physics->OverlapPoint(worldPoint) : nullptr;
    if (hit) {
        // Something that is not a cell (a locked region's cover) holds the object where it is.
        if (IBaseGround* cell = hit->Object().GetComponent<IBaseGround>()) {
            currentGridObject->SetGridPosition(cell);
        }
    } else if (currentGridObject->CurrentSnapState()) {
        // This slack keeps a snapped object from flickering between its cell and the finger when
        // the point slips just off the cells. The distance is measured from WorldPos(), not from
        // the pivot cell.
        if (Engine::Vec2::Distance(worldPoint, currentGridObject->WorldPos()) > RELEASE_FROM_GRID_DISTANCE) {
            currentGridObject->SetFingerPosition(worldPoint);
        }
    } else {
        currentGridObject->SetFingerPosition(worldPoint);
    }
    PlaceFollowingButtons();
}

// Puts the button group below the object, or above it when there is no room, and keeps it on
// screen. The extent is worked out in world units, then turned into the interface's reference
// units, in which the layout is set.
void PointerDragController::PlaceFollowingButtons() {
    ICameraController* camera = Camera();
    if (!_followingButtonTransform || !currentGridObject || !camera || !camera->WorldCamera()) {
        return;
    }
    const Engine::Camera2D& view = *camera->WorldCamera();
    const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
    auto toReference = [ui](Engine::Vec2 screen) { return ui ? ui->ScreenToReference(screen) : screen; };

    // The object's extent in the world: it stands on its footprint's cells (a picture's shadow
    // may reach lower) and rises to the top of its footprint or of its picture (a roof).
    const Engine::Vec2 centre = currentGridObject->WorldPos();
    float bottom = centre.y;
    float top = centre.y;
    const Engine::Vec2 origin = currentGridObject->Object().WorldPosition().XY();
    const std::vector<GridSnap*>& footprint = currentGridObject->GridSnaps();
    for (const GridSnap* snap : footprint) {
        // Cells are one unit high and centred on their offset: origin y 3 with offset 1 gives a
        // centre at 4 and a cell from 3.5 to 4.5.
        const float cellY = origin.y + float(snap->GridOffsetFromMain().y);
        bottom = std::min(bottom, cellY - 0.5f);
        top = std::max(top, cellY + 0.5f);
    }
    if (const Engine::SpriteRenderer* picture = currentGridObject->Picture();
        picture && picture->GetSprite().IsValid()) {
        const Engine::SpriteRenderer::Placement& p = picture->WorldPlacement();
        // The lower edge of the picture counts when there are no footprint cells to stand on.
        if (footprint.empty()) {
            bottom = std::min(bottom, p.center.y - p.halfExtents.y);
        }
        top = std::max(top, p.center.y + p.halfExtents.y);
    }
    // Screen and reference y grow downward.
    const float objectBottom = toReference(view.WorldToScreen({centre.x, bottom})).y;
    const float objectTop = toReference(view.WorldToScreen({centre.x, top})).y;
    const float x = toReference(view.WorldToScreen(centre)).x + _followingButtonPositionOffset.x;
    const float gap = _followingButtonPositionOffset.y;

    Engine::UiLayout& layout = _followingButtonTransform->Layout();
    const Engine::Vec2 group = layout.size;
    const Engine::Vec2 canvas =
        ui ? ui->CanvasSize() : Engine::Vec2{view.PixelViewport().w, view.PixelViewport().h};
    const float margin = BUTTON_GROUP_SCREEN_MARGIN;
    float y = objectBottom + gap;
    // Example with a canvas 1920 high, margin 20, gap 30 and a group 200 high: an object bottom at
    // 1700 gives y 1730 and a lower edge at 1930, past 1900. With the object's top at 1400 the
    // group goes to 1400 - 30 - 200 = 1170.
    if (y + group.y > canvas.y - margin) {
        y = objectTop - gap - group.y;  // no room below: over the object
    }
    // Whole on screen, whatever the object does; a window too small for the group keeps its top.
    y = std::max(margin, std::min(y, canvas.y - margin - group.y));
    // Horizontally the position is the group's middle, vertically its top edge, so half the width
    // is kept free on both sides.
    const float halfWidth = group.x * 0.5f;
    const float left = margin + halfWidth;
    const float right = canvas.x - margin - halfWidth;
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {0.0f, 0.0f};
    // std::clamp needs its lower bound not to exceed the upper one. On a canvas 300 wide with
    // margin 20 and a group 320 wide, left is 180 and right is 120, so the group is centred at 150
    // instead.
    layout.position = {left <= right ? std::clamp(x, left, right) : canvas.x * 0.5f, y};
}

// Decides whether the held pointer moves the object. The drag that comes with opening lasts until
// the pointer is let go; each later press has to be held for the delay first.
void PointerDragController::OnUpdate(float dt) {
    if (!isDragObject || _editedObjectHidden) {
        return;
    }
    Engine::Input* input = GetInput();
    if (!input) {
        return;
    }
    if (!input->IsPointerHeld(LEFT_BUTTON_MOUSE_ID)) {
        isPointerDrag = false;
        pointerDragDelayTimer = POINTER_DRAG_DEFAULT_DELAY;
        return;
    }
    // Once a drag runs, claims by widgets are no longer looked at, so the object keeps following a
    // finger that passes over the buttons.
    if (isPointerDrag) {
        ICameraController* camera = Camera();
        if (camera && camera->WorldCamera()) {
            CheckingGrid(camera->WorldCamera()->ScreenToWorld(input->PointerPosition(LEFT_BUTTON_MOUSE_ID)));
        }
    } else if (input->IsPointerClaimed(LEFT_BUTTON_MOUSE_ID)) {
        // A press on the panel's buttons belongs to them, however long it is held.
        pointerDragDelayTimer = POINTER_DRAG_DEFAULT_DELAY;
    } else {
        // Counts down while the press is held and unclaimed; the object starts to follow in the
        // next update after the delay has run out.
        pointerDragDelayTimer -= dt;
        if (pointerDragDelayTimer <= 0.0f) {
            isPointerDrag = true;
        }
    }
}

// Runs after OnUpdate, so isPointerDrag already reflects this frame's pointer: a release stops the
// panning in the same frame.
void PointerDragController::OnLateUpdate(float dt) {
    if (!isDragObject) {
        return;
    }
    if (isPointerDrag) {
        EdgePanning(dt);
    }
    // The camera may have moved or the window changed size without the object moving.
    PlaceFollowingButtons();
    RefreshApplyButton();
}

// Moves the camera alone. The object catches up in the next OnUpdate, where the same screen point
// maps to a new world point.
void PointerDragController::EdgePanning(float dt) {
    Engine::Input* input = GetInput();
    ICameraController* camera = Camera();
    if (!input || !camera) {
        return;
    }
    currentPos = input->PointerPosition(LEFT_BUTTON_MOUSE_ID);
    // One direction at a time, in this order; screen y grows downward.
    Engine::Vec2 direction;
    // In a corner the earlier test wins: a pointer past both the top and the right threshold pans
    // up. Between all four thresholds the camera stays still.
    if (currentPos.y < topViewport) {
        direction = {0.0f, 1.0f};
    } else if (currentPos.x > rightViewport) {
        direction = {1.0f, 0.0f};
    } else if (currentPos.y > downViewport) {
        direction = {0.0f, -1.0f};
    } else if (currentPos.x < leftViewport) {
        direction = {-1.0f, 0.0f};
    } else {
        return;
    }
    // Scaled by dt, so the panning speed in world units per second does not depend on the frame
    // rate.
    camera->MoveCamera(camera->CameraPosition().XY() + direction * (currentMovementSpeedMultiply * dt));
}

}  // namespace Mirewick::World
