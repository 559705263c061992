/*
 * Turns pointer, wheel and touch input into camera zoom, camera drags and clicks on map objects.
 * OnUpdate handles the wheel, the pinch, the start of a press and its release; OnLateUpdate then
 * counts down the press delay and moves the camera while the press lasts. Both work on the same
 * press flags, which ResetPointerState puts back together when a press is released, a pinch takes
 * over or input is switched. Initialize has to run before the event channels can switch anything
 * here.
 */
#include "world/PlayerInputListener.h"

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "world/IBaseGround.h"
#include "world/ICameraController.h"
#include "world/IMapObject.h"

namespace Mirewick::World {

void PlayerInputListener::Initialize() {
    cameraController = StaticInterface::WorldCameraController;
    _onEditingMode =
        StaticEventsManager::OnEditingModeStateChanged.Subscribe([this](bool s) { SetDisableInput(s); });
    _onPanelActive =
        StaticEventsManager::OnPanelActiveStateChange.Subscribe([this](bool s) { SetDisableInput(s); });
    _onTutorial =
        StaticEventsManager::OnPlayerUnderTutorialState.Subscribe([this](bool s) { SetDisableInput(s); });
    _onLandscaping =
        StaticEventsManager::OnLandscapingMode.Subscribe([this](bool s) { SetDisableRaycast(s); });
    ResetPointerState();
}

// Leaves initialPointerPos alone, because OnUpdate measures the tap distance from it right after
// this reset.
void PlayerInputListener::ResetPointerState() {
    isDragCamera = false;
    inputDelayTimer = INPUT_DELAY_DEFAULT_TIME;
    isDelayInput = true;
    isInitialCameraMove = true;
    isPointerDown = false;
}

void PlayerInputListener::SetDisableInput(bool) {
    // Three channels share this handler, so the busy query decides and not the payload: one of
    // them reporting false cannot re-enable input while the query still answers busy. An unset
    // query counts as not busy.
    const auto& busy = StaticPlayerBusyState::IsPlayerBusyNow;
    isInputDisable = busy && busy();
    ResetPointerState();
}

void PlayerInputListener::SetDisableRaycast(bool state) {
    isRaycastDisable = state;
    ResetPointerState();
}

ICameraController* PlayerInputListener::Camera() {
    if (!cameraController) {
        cameraController = StaticInterface::WorldCameraController;
    }
    return cameraController;
}

Engine::Input* PlayerInputListener::GetInput() const {
    return GetScene().Service<Engine::Input>();
}

void PlayerInputListener::OnUpdate(float) {
    if (isInputDisable) {
        return;
    }
    Engine::Input* input = GetInput();
    if (!input) {
        return;
    }
    // A wheel turned over a panel scrolls the panel (or nothing), never the town beneath it.
    const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
    if (input->WheelDelta().y != 0.0f && !(ui && ui->WheelConsumed())) {
        MouseScrollZoom(input->WheelDelta().y);
    }
    if (!isDragCamera && input->TouchCount() == ZOOM_INPUT_COUNT) {
        // Dropping the press here keeps the lifting of the two fingers from counting as a tap; a
        // new press has to begin before a drag or tap can follow.
        ResetPointerState();
        PinchZoom(*input);
        return;
    }
    if (input->GetPointerDown(LEFT_BUTTON_MOUSE_ID) && !input->IsPointerClaimed(LEFT_BUTTON_MOUSE_ID)) {
        initialPointerPos = input->PointerPosition(LEFT_BUTTON_MOUSE_ID);
        isPointerDown = true;
    } else if (!isPointerDown) {
        return;
    }
    if (input->GetPointerUp(LEFT_BUTTON_MOUSE_ID)) {
        ResetPointerState();
        const Engine::Vec2 current = input->PointerPosition(LEFT_BUTTON_MOUSE_ID);
        // Offsets of 12 and 15 pixels give about 19.2, a tap; 12 and 16 give exactly 20, which is
        // none. The object is looked up where the press began, not where it ended.
        if (Engine::Vec2::Distance(initialPointerPos, current) < MAX_CLICK_INPUT_DISTANCE) {
            CheckingRaycast(initialPointerPos);
        }
    }
}

void PlayerInputListener::OnLateUpdate(float dt) {
    if (isInputDisable || !isPointerDown) {
        return;
    }
    if (isDelayInput) {
        // With frames of 0.04 s the 0.1 s delay runs 0.06, 0.02, -0.02, so the third late update
        // starts the drag.
        inputDelayTimer -= dt;
        if (inputDelayTimer <= 0.0f) {
            isDragCamera = true;
            isDelayInput = false;
        }
    }
    if (isDragCamera) {
        if (Engine::Input* input = GetInput()) {
            DragCamera(input->PointerPosition(LEFT_BUTTON_MOUSE_ID));
        }
    }
}

void PlayerInputListener::DragCamera(Engine::Vec2 pointer) {
    // The first call just records the pointer, so movement made during the delay does not make the
    // camera jump.
    if (isInitialCameraMove) {
        isInitialCameraMove = false;
        lastCameraMovement = pointer;
        return;
    }
    ICameraController* camera = Camera();
    if (camera) {
        const Engine::Vec2 moved = lastCameraMovement - pointer;
        // The camera shows 2 x its size in world units over the screen's height: a finger that
        // crosses the whole screen moves the town by exactly that, at any window size or shape.
        // Without an interface (tests) the pointer counts in reference pixels.
        float screenHeight = REFERENCE_SCREEN_HEIGHT;
        if (const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
            ui && ui->ScreenSize().y > 0.0f) {
            screenHeight = ui->ScreenSize().y;
        }
        // At zoom 5 on a screen 960 pixels high this is 5 x 2/1920 x 2, about 0.0104, so 960
        // pixels move the camera by 10 units, twice its size.
        const float worldPerPixel =
            camera->CurrentCameraZoom() * CAMERA_MOVEMENT_MULTIPLY * (REFERENCE_SCREEN_HEIGHT / screenHeight);
        // Screen y grows downward while world y grows upward.
        const Engine::Vec2 worldDelta = Engine::Vec2{moved.x, -moved.y} * worldPerPixel;
        camera->MoveCamera(camera->CameraPosition().XY() + worldDelta);
    }
    lastCameraMovement = pointer;
}

void PlayerInputListener::PinchZoom(const Engine::Input& input) {
    ICameraController* camera = Camera();
    if (!camera) {
        return;
    }
    const Engine::Touch& t0 = input.Touches()[0];
    const Engine::Touch& t1 = input.Touches()[1];
    // Last frame's finger gap is rebuilt from the deltas: a gap growing from 180 to 200 pixels
    // gives 20 x 0.01 = 0.2.
    const Engine::Vec2 prev0 = t0.position - t0.delta;
    const Engine::Vec2 prev1 = t1.position - t1.delta;
    const float increment =
        (Engine::Vec2::Distance(t0.position, t1.position) - Engine::Vec2::Distance(prev0, prev1)) *
        CAMERA_ZOOM_VALUE_MULTIPLY;
    camera->ZoomCamera(increment);
}

void PlayerInputListener::MouseScrollZoom(float deltaY) {
    // Ends a press in progress, so that its later release is not taken as a tap.
    isPointerDown = false;
    if (ICameraController* camera = Camera()) {
        camera->ZoomCamera(deltaY * MOUSE_SCROOL_TO_CAMERA_ZOOM_MULIPLY * CAMERA_ZOOM_VALUE_MULTIPLY);
    }
}

void PlayerInputListener::CheckingRaycast(Engine::Vec2 screenPos) {
    if (isRaycastDisable) {
        return;
    }
    ICameraController* camera = Camera();
    Engine::Physics2D* physics = GetScene().Service<Engine::Physics2D>();
    if (!camera || !camera->WorldCamera() || !physics) {
        return;
    }
    const Engine::Vec2 world = camera->WorldCamera()->ScreenToWorld(screenPos);
    Engine::BoxCollider2D* hit = physics->OverlapPoint(world);
    // Cleared on a miss, so CurrentBaseGround() reflects the latest tap that reached the physics
    // query.
    currentBaseGround = hit ? hit->Object().GetComponent<IBaseGround>() : nullptr;
    if (currentBaseGround) {
        if (IMapObject* mapObject = currentBaseGround->GetMapObject()) {
            mapObject->OnPlayerClick();
        }
    }
}

}  // namespace Mirewick::World
