/*
 * Moves and zooms the world camera while holding its centre within limits that depend on the view
 * size. SetCameraBoundary derives the limits, ClampToBounds applies them, and MoveCamera and
 * ZoomCamera place the camera from the result. The limits are stored, so a change of size or
 * aspect needs a refresh before the next move.
 */
#include "world/CameraController.h"

#include "core/StaticInterface.h"
#include "engine/Camera2D.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Mirewick::World {

CameraController::CameraController(Engine::Vec2 cameraMinBound, Engine::Vec2 cameraMaxBound,
                                   float cameraZoomOutMin, float cameraZoomOutMax)
    : _cameraMinBound(cameraMinBound),
      _cameraMaxBound(cameraMaxBound),
      _cameraZoomOutMin(cameraZoomOutMin),
      _cameraZoomOutMax(cameraZoomOutMax) {}

void CameraController::OnCreate() {
    _cam = Object().GetComponent<Engine::Camera2D>();
    if (!_cam) {
        Engine::Log::Error("CameraController needs a Camera2D on its object");
    }
    StaticInterface::WorldCameraController = this;
}

void CameraController::OnFirstFrame() {
    // Until the limits are first computed they hold default values, and MoveCamera would clamp to
    // those.
    SetCameraBoundary();
}

void CameraController::OnDestroy() {
    // If another controller has registered since, its entry stays.
    if (StaticInterface::WorldCameraController == this) {
        StaticInterface::WorldCameraController = nullptr;
    }
}

Engine::Vec3 CameraController::CameraPosition() {
    return Object().WorldPosition();
}

float CameraController::CurrentCameraZoom() {
    return _cam ? _cam->OrthographicSize() : 0.0f;
}

void CameraController::SetCameraBoundary() {
    if (!_cam) {
        return;
    }
    // The orthographic size is half the view's height. For a town from (-20, -15) to (20, 15),
    // size 5 and aspect 2, the centre may range from (-10, -10) to (10, 10).
    const float h = _cam->OrthographicSize();
    const float w = h * _cam->Aspect();
    currentMinCameraBound = _cameraMinBound + Engine::Vec2{w, h};
    currentMaxCameraBound = _cameraMaxBound - Engine::Vec2{w, h};
}

Engine::Vec2 CameraController::ClampToBounds(Engine::Vec2 p) const {
    // Expects lo to be no greater than hi, which holds while the view is no larger than the town's
    // rectangle.
    auto axis = [](float v, float lo, float hi) {
        if (v < lo) {
            return lo;
        }
        return v > hi ? hi : v;
    };
    return {axis(p.x, currentMinCameraBound.x, currentMaxCameraBound.x),
            axis(p.y, currentMinCameraBound.y, currentMaxCameraBound.y)};
}

void CameraController::MoveCamera(Engine::Vec2 rawTargetPos) {
    const Engine::Vec2 p = ClampToBounds(rawTargetPos);
    Object().SetWorldPosition({p.x, p.y, CAMERA_POSITION_Z});
}

void CameraController::ZoomCamera(float increment) {
    if (!_cam) {
        return;
    }
    const float current = _cam->OrthographicSize();
    // A positive increment zooms in: size 5 with increment 1 aims for 4, if the limits allow it.
    // At a lerp speed of 1 the target is reached in this one call.
    const float target = Engine::Clamp(current - increment, _cameraZoomOutMin, _cameraZoomOutMax);
    _cam->SetOrthographicSize(Engine::Lerp(current, target, CAMERA_ZOOM_LERP_SPEED));
    SetCameraBoundary();

    const Engine::Vec3 from = CameraPosition();
    const Engine::Vec2 inside = ClampToBounds(from.XY());
    // The pull back inside is capped per call: with a frame time of 0.016 s it covers at most 16
    // units.
    const float maxStep = GetScene().Time().deltaTime * CAMERA_ZOOM_TO_MOVEMENT_MULTIPLY;
    const Engine::Vec2 offset = inside - from.XY();
    const float distance = offset.Length();
    Engine::Vec2 to = inside;
    if (distance > maxStep && distance > 0.0f) {
        to = from.XY() + offset * (maxStep / distance);
    }
    Object().SetWorldPosition({to.x, to.y, CAMERA_POSITION_Z});
}

}  // namespace Mirewick::World
