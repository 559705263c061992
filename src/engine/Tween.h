#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {

class SceneObject;

/// Curves that shape a tween's progress: each maps 0..1 to 0..1 (the overshooting ones go past
/// 1 on the way).
struct Ease {
    static float Linear(float t) { return t; }
    static float InQuad(float t) { return t * t; }
    static float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
    static float InOutQuad(float t) {
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    static float OutBack(float t);
};

/// Settings of a punch: the value is pushed by `punch` and springs back, swinging `vibrato`
/// times with a shrinking reach, and ends exactly where it started. With `elasticity` 1 the
/// swings go as far below the start as above; with 0 they never go below it.
struct PunchSettings {
    Vec3 punch{0.2f, 0.2f, 1.0f};
    float duration = 0.4f;
    int vibrato = 10;
    float elasticity = 1.0f;
};

/// Settings of a stamp: the object lands from `startScale` times its size onto its size (and,
/// for a widget, fades in on the way), then gives a little squash.
struct StampSettings {
    float startScale = 2.5f;
    float duration = 0.45f;
    float squash = 0.15f;
};

/// Tweens of a scene object's transform, as stepped routines: start one with the
/// `StartRoutine` of a component on the object (or above it), so that it stops with the object.
/// Each moves its value every frame by the frame's time and ends on the exact final value.
class Tween {
public:
    /// The punch's offset, as a fraction of the punch, at progress t (0..1).
    static float PunchCurve(float t, int vibrato, float elasticity);

    /// Punches the local scale by `settings.punch` about `rest` (the scale it settles on).
    static Routine PunchScale(SceneObject& target, Vec3 rest, PunchSettings settings);
    /// Stamps the object onto the scale `rest`.
    static Routine Stamp(SceneObject& target, Vec3 rest, StampSettings settings = {});
    /// Moves the local scale to `to`.
    static Routine ScaleTo(SceneObject& target, Vec3 to, float duration,
                           float (*ease)(float) = Ease::OutQuad);
    /// Moves the local position to `to`.
    static Routine MoveTo(SceneObject& target, Vec3 to, float duration, float (*ease)(float) = Ease::OutQuad);
    /// Calls `apply` with the eased progress every frame for `duration` seconds, ending with 1.
    static Routine Run(SceneObject& target, float duration, std::function<void(float)> apply,
                       float (*ease)(float) = Ease::Linear);
};

}  // namespace Engine
