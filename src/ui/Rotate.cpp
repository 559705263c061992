/*
 * Shows a flat picture turning by recomputing its scale and mirroring from angles in degrees. The
 * first frame records the resting scale and flips, and each later frame advances the angle and has
 * Apply derive the look from those resting values, so no rounding builds up in the scale.
 */
#include "ui/Rotate.h"

#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiWidget.h"

namespace Mirewick {

void Rotate::OnFirstFrame() {
    angle = {angle.x, angle.y, Object().LocalRotation()};
    _restScale = Object().LocalScale();
    if (auto* r = Object().GetComponent<Engine::SpriteRenderer>()) {
        _restFlipX = r->FlipX();
        _restFlipY = r->FlipY();
    }
    Apply();
}

void Rotate::OnUpdate(float dt) {
    angle.y = std::fmod(angle.y + dt * DEGREES_PER_SECOND, 360.0f);
    Apply();
}

void Rotate::Apply() {
    constexpr float toRadians = float(std::numbers::pi) / 180.0f;
    const float across = std::cos(angle.y * toRadians);  // width seen while turning about y
    const float up = std::cos(angle.x * toRadians);      // height seen while turning about x
    Object().SetLocalRotation(angle.z);
    if (auto* widget = Object().GetComponent<Engine::UiWidget>()) {
        widget->SetTurn({across, up});
        return;
    }
    // At angle.y = 120 the cosine is -0.5: the width becomes half its resting value, and the sign
    // goes to the flip below instead of the scale.
    Object().SetLocalScale({_restScale.x * std::abs(across), _restScale.y * std::abs(up), _restScale.z});
    if (auto* r = Object().GetComponent<Engine::SpriteRenderer>()) {
        r->SetFlip(_restFlipX != (across < 0.0f), _restFlipY != (up < 0.0f));
    }
}

}  // namespace Mirewick
