/*
 * Animates objects over several frames with coroutines. Run is the shared clock: it waits a frame,
 * adds the scene's delta time and passes eased progress to a callback, and the other routines
 * supply callbacks that set scale, position or alpha. Those callbacks keep raw pointers, so the
 * target must stay alive while its routine runs.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

float Ease::OutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    // Starts at 0 and ends at 1 but passes the goal on the way: t = 0.5 gives about 1.09.
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

float Tween::PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) {
        return 0.0f;
    }
    const int swings = std::max(1, vibrato);
    // Each swing is half a sine wave, so the sign alternates. With vibrato 3 and elasticity 1, t =
    // 0.5 gives a wave of -1 and a result of -0.5.
    const float wave = std::sin(float(std::numbers::pi) * float(swings) * t);
    const float reach = 1.0f - t;
    return reach * (wave >= 0.0f ? wave : wave * Clamp(elasticity, 0.0f, 1.0f));
}

Routine Tween::Run(SceneObject& target, float duration, std::function<void(float)> apply,
                   float (*ease)(float)) {
    Scene& scene = target.GetScene();
    float elapsed = 0.0f;
    apply(ease(0.0f));
    while (elapsed < duration) {
        co_await WaitNextFrame{};
        elapsed += scene.Time().deltaTime;
        apply(ease(duration > 0.0f ? std::min(1.0f, elapsed / duration) : 1.0f));
    }
    // Lands exactly on the end value. With a duration of zero the loop is skipped and start and
    // end are applied without waiting.
    apply(ease(1.0f));
}

Routine Tween::PunchScale(SceneObject& target, Vec3 rest, PunchSettings s) {
    SceneObject* o = &target;
    co_await Run(target, s.duration, [o, rest, s](float t) {
        const float k = PunchCurve(t, s.vibrato, s.elasticity);
        o->SetLocalScale({rest.x + s.punch.x * k, rest.y + s.punch.y * k, rest.z + s.punch.z * k});
    });
}

Routine Tween::Stamp(SceneObject& target, Vec3 rest, StampSettings s) {
    SceneObject* o = &target;
    UiWidget* widget = target.GetComponent<UiWidget>();
    const float landing = s.duration * 0.55f;
    co_await Run(
        target, landing,
        [o, rest, s, widget](float t) {
            const float k = Lerp(s.startScale, 1.0f, t);
            o->SetLocalScale({rest.x * k, rest.y * k, rest.z});
            if (widget) {
                widget->SetAlpha(t);
            }
        },
        Ease::InQuad);
    // The negative punch makes the first swing a shrink, scaled by rest to stay proportional. For
    // a duration of 1 the landing takes 0.55 and this the remaining 0.45, ending at rest because
    // the punch curve is 0 at t = 1.
    PunchSettings squash{{-s.squash * rest.x, -s.squash * rest.y, 0.0f}, s.duration - landing, 3, 1.0f};
    co_await PunchScale(target, rest, squash);
}

Routine Tween::ScaleTo(SceneObject& target, Vec3 to, float duration, float (*ease)(float)) {
    SceneObject* o = &target;
    const Vec3 from = target.LocalScale();
    co_await Run(
        target, duration,
        [o, from, to](float t) {
            o->SetLocalScale({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
        },
        ease);
}

Routine Tween::MoveTo(SceneObject& target, Vec3 to, float duration, float (*ease)(float)) {
    SceneObject* o = &target;
    const Vec3 from = target.LocalPosition();
    co_await Run(
        target, duration,
        [o, from, to](float t) {
            o->SetLocalPosition({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
        },
        ease);
}

}  // namespace Engine
