#include "ui/TweenAnimationPanel.h"

#include "engine/SceneObject.h"
#include "engine/Tween.h"

namespace Mirewick {

void TweenAnimationPanel::OpenPanel() {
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
