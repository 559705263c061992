#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "world/ICameraController.h"

namespace Mirewick::World {

/// Owns the world camera and keeps the whole view inside the town's rectangle at every zoom.
///
/// The camera centre may go anywhere in the rectangle shrunk by half the view on each side, so
/// zooming out near an edge pulls the camera back in. Registers itself as the world camera
/// controller while it exists.
class CameraController : public Engine::Component, public ICameraController {
public:
    static constexpr float CAMERA_MOVEMENT_SPEED_MULTIPLY = 10.0f;
    static constexpr float CAMERA_ZOOM_LERP_SPEED = 1.0f;
    static constexpr float CAMERA_ZOOM_TO_MOVEMENT_MULTIPLY = 1000.0f;
    static constexpr float CAMERA_POSITION_Z = -10.0f;

    /// `cameraMinBound`/`cameraMaxBound`: world corners the view must stay within;
    /// `cameraZoomOutMin`/`Max`: limits of the orthographic size. The camera is the `Camera2D`
    /// on the same object.
    CameraController(Engine::Vec2 cameraMinBound, Engine::Vec2 cameraMaxBound, float cameraZoomOutMin,
                     float cameraZoomOutMax);

    Engine::Camera2D* WorldCamera() override { return _cam; }
    Engine::Vec3 CameraPosition() override;
    float CurrentCameraZoom() override;
    void MoveCamera(Engine::Vec2 rawTargetPos) override;
    void ZoomCamera(float increment) override;

    /// Recomputes the limits of the camera centre for the current size and aspect.
    void SetCameraBoundary();
    Engine::Vec2 CurrentMinCameraBound() const { return currentMinCameraBound; }
    Engine::Vec2 CurrentMaxCameraBound() const { return currentMaxCameraBound; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Engine::Vec2 ClampToBounds(Engine::Vec2 p) const;

    Engine::Camera2D* _cam = nullptr;
    Engine::Vec2 _cameraMinBound;
    Engine::Vec2 _cameraMaxBound;
    float _cameraZoomOutMin;
    float _cameraZoomOutMax;
    Engine::Vec2 currentMinCameraBound{};
    Engine::Vec2 currentMaxCameraBound{};
};

}  // namespace Mirewick::World
