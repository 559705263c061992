/*
 * Plays a scale punch on its own object, at once when active or from OnEnable when asked while
 * hidden. Several requests made while hidden set one flag and so give one play.
 */
#include "ui/TweenAnimationPanel.h"

#include "engine/SceneObject.h"
#include "engine/Tween.h"

namespace Mirewick {

void TweenAnimationPanel::OpenPanel() {
    if (!IsActiveAndEnabled()) {
        _pending = true;
        return;
    }
    Play();
}

void TweenAnimationPanel::OnEnable() {
    if (_pending) {
        Play();
    }
}

void TweenAnimationPanel::OnDisable() {
    _pending = false;
    _punch.Stop();
    Object().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void TweenAnimationPanel::Play() {
    _pending = false;
    // The old routine stops before the scale is reset, so the new punch starts from full size with
    // nothing else writing the scale.
    _punch.Stop();
    Object().SetLocalScale({1.0f, 1.0f, 1.0f});
    _punch = StartRoutine(Engine::Tween::PunchScale(
        Object(), {1.0f, 1.0f, 1.0f}, {doPunchScale, doPunchDuration, doPunchVibration, doPunchElasticity}));
}

std::function<void()> TweenAnimationPanel::AttachTo(Engine::SceneObject& panel) {
    auto* animation = &panel.AddComponent<TweenAnimationPanel>();
    return [animation] { animation->OpenPanel(); };
}

}  // namespace Mirewick
