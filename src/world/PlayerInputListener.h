#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class Input;
}

namespace Mirewick {
class ICameraController;
}

namespace Mirewick::World {

class IBaseGround;

/// Turns the player's pointer into camera moves, zoom steps and taps on the town.
///
/// A press becomes a camera drag after a short delay; a release within a few pixels of where
/// the press began is a tap, even after a drag. Two fingers zoom, unless a one-finger drag is
/// already running. A tap asks the physics for the cell under the finger and lets the object
/// recorded on that cell react, so the player taps cells, not pictures. Everything stops while
/// the player is busy, and taps alone stop while ponds are being drawn.
///
/// Screen positions grow downward; the drag flips the vertical part so the world follows the
/// finger. A press on a pointer an interface widget has claimed is left to the widget. On
/// desktop the mouse wheel zooms, unless it was turned over the interface.
class PlayerInputListener : public Engine::Component {
public:
    static constexpr float MAX_CLICK_INPUT_DISTANCE = 20.0f;
    /// World units per reference pixel (of a 1920 high screen) for each unit of camera size: the
    /// camera's view is twice its size high, so the town keeps pace with the finger.
    static constexpr float REFERENCE_SCREEN_HEIGHT = 1920.0f;
    static constexpr float CAMERA_MOVEMENT_MULTIPLY = 2.0f / REFERENCE_SCREEN_HEIGHT;
    static constexpr float CAMERA_ZOOM_VALUE_MULTIPLY = 0.01f;
    static constexpr float MOUSE_SCROOL_TO_CAMERA_ZOOM_MULIPLY = 40.0f;
    static constexpr float INPUT_DELAY_DEFAULT_TIME = 0.1f;
    /// A tap is a point query; the distance only matters to rays that travel.
    static constexpr float RAYCAST_DISTANCE = 20.0f;
    static constexpr int LEFT_BUTTON_MOUSE_ID = 0;
    static constexpr int ZOOM_INPUT_COUNT = 2;

    /// Called first among the managers by the start-up sequence.
    void Initialize();

    /// Re-reads whether the player is busy (the payload is not used) and drops the press.
    void SetDisableInput(bool state);
    /// Taps reach no object while `state` holds (pond drawing); drags and zoom still work.
    void SetDisableRaycast(bool state);
    /// The wheel: `deltaY` steps, positive away from the player, zoom in.
    void MouseScrollZoom(float deltaY);

    bool IsPointerDown() const { return isPointerDown; }
    bool IsDragCamera() const { return isDragCamera; }
    bool IsInputDisable() const { return isInputDisable; }
    IBaseGround* CurrentBaseGround() const { return currentBaseGround; }

protected:
    void OnUpdate(float dt) override;
    void OnLateUpdate(float dt) override;

private:
    void ResetPointerState();
    void PinchZoom(const Engine::Input& input);
    void DragCamera(Engine::Vec2 pointer);
    void CheckingRaycast(Engine::Vec2 screenPos);
    ICameraController* Camera();
    Engine::Input* GetInput() const;

    ICameraController* cameraController = nullptr;
    IBaseGround* currentBaseGround = nullptr;
    Engine::Vec2 initialPointerPos{};
    Engine::Vec2 lastCameraMovement{};
    float inputDelayTimer = INPUT_DELAY_DEFAULT_TIME;
    bool isPointerDown = false;
    bool isInputDisable = false;
    bool isRaycastDisable = false;
    bool isDelayInput = true;
    bool isInitialCameraMove = true;
    bool isDragCamera = false;

    Engine::Subscription _onEditingMode;
    Engine::Subscription _onPanelActive;
    Engine::Subscription _onTutorial;
    Engine::Subscription _onLandscaping;
};

}  // namespace Mirewick::World
