/*
 * Runs the landscaping drawing panel: while the pointer is held, it reports the ground cells under
 * it to the OnDrawing callback, or scrolls the camera when the pointer is near a screen edge.
 * Other code drives it through the LandscapingBuilderEvents hooks, which Initialize installs and
 * OnDestroy clears. Pointer events only set flags; OnUpdate polls the position each frame and
 * passes it to CheckingGrid. The apply or destroy action sets isDeleteMode, which
 * StartDrawingLandscaping reads for the price tag and the hint, so the action has to be set before
 * the panel is opened.
 */
#include "ponds/LandscapingDrawBuilder.h"

#include "buildings/ButtonTab.h"
#include "core/LandscapingBuilderEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/PaymentCurrency.h"
#include "shop/ListingObjUI.h"
#include "world/IBaseGround.h"
#include "world/ICameraController.h"

namespace Mirewick::World {

namespace {

// The authored widgets are optional; null is skipped here so that callers need no check of their
// own.
void ShowWidget(Engine::UiWidget* widget, bool state) {
    if (widget) {
        widget->SetVisible(state);
    }
}

void ShowTag(ListingObjUI* tag, bool state) {
    if (tag) {
        tag->SetActive(state);
    }
}

}  // namespace

LandscapingDrawBuilder::LandscapingDrawBuilder(const Authored& authored)
    : _ui(authored.ui),
      _drawingSurface(authored.drawingSurface),
      _applyButton(authored.applyButton),
      _destroyTileButton(authored.destroyTileButton),
      _closeButton(authored.closeButton),
      _drawModeButton(authored.drawModeButton),
      _eraseModeButton(authored.eraseModeButton),
      pebblesPriceTag(authored.pebblesPriceTag),
      shinyPebblesPriceTag(authored.shinyPebblesPriceTag),
      _hintText(authored.hintText) {}

void LandscapingDrawBuilder::Initialize() {
    InstallHooks();
    // The controller may not be registered yet. Camera() then looks it up again later, and the
    // thresholds are worked out anew when the panel opens.
    cameraController = StaticInterface::WorldCameraController;
    SetViewportThresholds();

    _subscriptions.clear();
    if (_drawingSurface) {
        _subscriptions.push_back(
            _drawingSurface->PointerDown.Subscribe([this](const auto&) { OnPointerDown(); }));
        _subscriptions.push_back(
            _drawingSurface->PointerUp.Subscribe([this](const auto&) { OnPointerUp(); }));
        // A press taken away (the surface hidden under the finger) ends like a release.
        _subscriptions.push_back(_drawingSurface->PointerCanceled.Subscribe([this] { OnPointerUp(); }));
    }
    // A tab that is absent or has no button is skipped. The mode is captured by value because the
    // click comes long after this call returns.
    auto onTab = [this](ButtonTab* tab, DrawMode mode) {
        if (tab && tab->TabButton()) {
            _subscriptions.push_back(
                tab->TabButton()->OnClick.Subscribe([this, mode] { SetCurrentMode(mode); }));
        }
    };
    onTab(_drawModeButton, DrawMode::Drawing);
    onTab(_eraseModeButton, DrawMode::CancelSelected);
    SetCurrentMode(DrawMode::Drawing);

    // Closed until the landscaping manager opens it; each opener shows the buttons it needs.
    for (Engine::UiButton* button : {_applyButton, _destroyTileButton, _closeButton}) {
        ShowWidget(button, false);
    }
    ShowTag(pebblesPriceTag, false);
    ShowTag(shinyPebblesPriceTag, false);
    if (_ui) {
        _ui->SetActive(false);
    }
}

// Each hook captures this, so the hooks must not outlive the builder; a hook added here also needs
// its reset in OnDestroy.
void LandscapingDrawBuilder::InstallHooks() {
    using Hooks = LandscapingBuilderEvents;
    Hooks::ClosePanel = [this] { ClosePanel(); };
    Hooks::SetEditingLandscaping = [this] { StartDrawingLandscaping(); };
    Hooks::SetStringPrice = [this](const std::vector<PaymentCurrency>& payments) {
        SetStringPrice(payments);
    };
    Hooks::SetOnDrawAction = [this](DrawAction action) { SetOnDrawAction(std::move(action)); };
    Hooks::SetApplyButtonAction = [this](Callback action) { SetApplyButtonAction(std::move(action)); };
    Hooks::SetDestroyTileAction = [this](Callback action) { SetDestroyTileAction(std::move(action)); };
    Hooks::SetCloseButtonAction = [this](Callback action) { SetCloseButtonAction(std::move(action)); };
    Hooks::HideCloseButton = [this] { HideCloseButton(); };
}

void LandscapingDrawBuilder::OnDestroy() {
    using Hooks = LandscapingBuilderEvents;
    Hooks::ClosePanel = nullptr;
    Hooks::SetEditingLandscaping = nullptr;
    Hooks::SetStringPrice = nullptr;
    Hooks::SetOnDrawAction = nullptr;
    Hooks::SetApplyButtonAction = nullptr;
    Hooks::SetDestroyTileAction = nullptr;
    Hooks::SetCloseButtonAction = nullptr;
    Hooks::HideCloseButton = nullptr;
}

// Retries the lookup as long as no controller was found, and can still return null. Once found,
// the pointer is kept.
ICameraController* LandscapingDrawBuilder::Camera() {
    if (!cameraController) {
        cameraController = StaticInterface::WorldCameraController;
    }
    return cameraController;
}

// Without a camera the previous thresholds stay in force.
void LandscapingDrawBuilder::SetViewportThresholds() {
    ICameraController* camera = Camera();
    if (!camera || !camera->WorldCamera()) {
        return;
    }
    // Viewport fractions run upward from the bottom; screen pixels run downward from the top.
    const Engine::Rect vp = camera->WorldCamera()->PixelViewport();
    // The results are screen pixels. If VIEW_PORT_Y_VALUE were 0.1, a viewport starting at 0 and
    // 1000 high would give a top threshold of 100 and a bottom one of 900.
    topViewport = vp.y + VIEW_PORT_Y_VALUE * vp.h;
    rightViewport = vp.x + (1.0f - VIEW_PORT_X_VALUE) * vp.w;
    downViewport = vp.y + (1.0f - VIEW_PORT_Y_VALUE) * vp.h;
    leftViewport = vp.x + VIEW_PORT_X_VALUE * vp.w;
}

// Mode changes go through here so that the mode, the highlighted tab and the hint stay in step.
void LandscapingDrawBuilder::SetCurrentMode(DrawMode mode) {
    currentMode = mode;
    if (_drawModeButton) {
        _drawModeButton->SetActive(mode == DrawMode::Drawing);
    }
    if (_eraseModeButton) {
        _eraseModeButton->SetActive(mode == DrawMode::CancelSelected);
    }
    ShowHint();
}

void LandscapingDrawBuilder::ShowHint() {
    if (!_hintText) {
        return;
    }
    const bool erasing = currentMode == DrawMode::CancelSelected;
    if (isDeleteMode) {
        _hintText->SetText(Tr(erasing ? DELETING_ERASE_HINT : DELETING_HINT));
    } else {
        _hintText->SetText(Tr(erasing ? DRAWING_ERASE_HINT : DRAWING_HINT));
    }
}

void LandscapingDrawBuilder::StartDrawingLandscaping() {
    isEditMode = true;
    ICameraController* camera = Camera();
    // The scroll speed grows with the zoom value, so zoom 4 scrolls twice as fast as zoom 2. It is
    // taken once at opening and does not follow later zoom changes; without a camera it is 0.
    currentMovementSpeedMultiply =
        camera ? camera->CurrentCameraZoom() * CAMERA_MOVEMENT_PER_ZOOM_MULTIPLY : 0.0f;
    // The window may have changed size since start-up.
    SetViewportThresholds();
    // Drawing starts at a price of 0 until SetStringPrice supplies another; in delete mode the tag
    // is left as it is.
    if (pebblesPriceTag && !isDeleteMode) {
        pebblesPriceTag->SetTitle("0");
        pebblesPriceTag->SetActive(true);
    }
    ShowHint();
    if (_ui) {
        _ui->SetActive(true);
    }
}

void LandscapingDrawBuilder::SetButtonAction(Engine::UiButton* button, Engine::Subscription& slot,
                                             Callback action) {
    if (!button) {
        return;
    }
    // The slot holds one subscription per button, so assigning to it replaces the earlier action.
    // An empty action still shows the button, but a click then does nothing.
    slot = button->OnClick.Subscribe([action = std::move(action)] {
        if (action) {
            action();
        }
    });
    ShowWidget(button, true);
}

void LandscapingDrawBuilder::SetApplyButtonAction(Callback OnApply) {
    isDeleteMode = false;
    SetButtonAction(_applyButton, _applyAction, std::move(OnApply));
}

void LandscapingDrawBuilder::SetDestroyTileAction(Callback action) {
    isDeleteMode = true;
    // ClosePanel does not hide the apply button, so it may still be showing from an earlier
    // drawing session.
    ShowWidget(_applyButton, false);
    SetButtonAction(_destroyTileButton, _destroyTileAction, std::move(action));
}

void LandscapingDrawBuilder::SetCloseButtonAction(Callback OnClose) {
    SetButtonAction(_closeButton, _closeAction, std::move(OnClose));
}

void LandscapingDrawBuilder::HideCloseButton() {
    ShowWidget(_closeButton, false);
}

void LandscapingDrawBuilder::SetStringPrice(const std::vector<PaymentCurrency>& payments) {
    ListingObjUI::ShowPrices(payments, pebblesPriceTag, shinyPebblesPriceTag);
}

// Resets the pointer and mode state for the next opening. isDeleteMode, OnDrawing and the button
// actions keep their values until they are set again.
void LandscapingDrawBuilder::ClosePanel() {
    ShowWidget(_destroyTileButton, false);
    ShowTag(pebblesPriceTag, false);
    ShowTag(shinyPebblesPriceTag, false);
    isEditMode = false;
    // A pointer still held while the panel closes must not go on drawing after it reopens; that
    // takes a new press.
    isPointerDrag = false;
    isMovingCamera = false;
    lastPos = {0, 0};
    hasLastPos = false;
    SetCurrentMode(DrawMode::Drawing);
    // Raised after the state is reset, so listeners that call back find the builder no longer
    // editing.
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    if (_ui) {
        _ui->SetActive(false);
    }
}

void LandscapingDrawBuilder::OnPointerDown() {
    isPointerDrag = true;
}

void LandscapingDrawBuilder::OnPointerUp() {
    isPointerDrag = false;
    // Releasing the pointer lets drawing resume after a scroll.
    isMovingCamera = false;
}

void LandscapingDrawBuilder::OnUpdate(float dt) {
    if (!isEditMode) {
        return;
    }
    const Engine::Input* input = GetScene().Service<Engine::Input>();
    if (isPointerDrag && input) {
        CheckingGrid(input->PointerPosition(LEFT_BUTTON_MOUSE_ID), dt);
    } else {
        // Forgetting the last cell between presses lets a second press on the same cell be
        // reported again.
        lastPos = {0, 0};
        hasLastPos = false;
    }
}

void LandscapingDrawBuilder::CheckingGrid(Engine::Vec2 screenPos, float dt) {
    if (!isEditMode) {
        return;
    }
    ICameraController* camera = Camera();
    // One direction at a time, in this order; screen y grows downward.
    Engine::Vec2 direction;
    // The first match wins, so a pointer in the top right corner scrolls up only.
    if (screenPos.y < topViewport) {
        direction = {0.0f, 1.0f};
    } else if (screenPos.x > rightViewport) {
        direction = {1.0f, 0.0f};
    } else if (screenPos.y > downViewport) {
        direction = {0.0f, -1.0f};
    } else if (screenPos.x < leftViewport) {
        direction = {-1.0f, 0.0f};
    }
    if (direction != Engine::Vec2{} && camera) {
        // Scaling by dt makes the distance independent of the frame rate: at speed 6, a frame of
        // 0.5 seconds moves the camera 3 units.
        camera->MoveCamera(camera->CameraPosition().XY() + direction * (currentMovementSpeedMultiply * dt));
        isMovingCamera = true;
    }
    // Once a press has scrolled the camera it draws nothing more, even back in the middle of the
    // screen, until the pointer is released. Otherwise cells sliding under the pointer would be
    // drawn by accident.
    if (isMovingCamera || !camera || !camera->WorldCamera()) {
        return;
    }

    const Engine::Vec2 world = camera->WorldCamera()->ScreenToWorld(screenPos);
    const Engine::Physics2D* physics = GetScene().Service<Engine::Physics2D>();
    Engine::BoxCollider2D* hit = physics ? physics->OverlapPoint(world) : nullptr;
    IBaseGround* cell = hit ? hit->Object().GetComponent<IBaseGround>() : nullptr;
    if (!cell) {
        return;
    }
    const Engine::Vec2Int pos = cell->GetMatrixPosition();
    // A pointer resting on one cell reports it once, not every frame. Only the latest cell is
    // remembered, so moving from A to B and back reports A twice. hasLastPos is needed because the
    // reset value (0, 0) could also be the position of a cell.
    if (hasLastPos && pos == lastPos) {
        return;
    }
    lastPos = pos;
    hasLastPos = true;
    if (OnDrawing) {
        OnDrawing(cell, currentMode);
    }
}

}  // namespace Mirewick::World
