#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Mirewick {

/// The open animation the game's panels share: the panel pops a little larger and wobbles back
/// to its size.
class TweenAnimationPanel : public Engine::Component {
public:
    static constexpr float DO_PUNCH_DURATION = 0.4f;
    static constexpr Engine::Vec3 DO_PUNCH_SCALE{0.2f, 0.2f, 1.0f};

    Engine::Vec3 doPunchScale = DO_PUNCH_SCALE;
    float doPunchDuration = DO_PUNCH_DURATION;
    int doPunchVibration = 10;
    float doPunchElasticity = 1.0f;

    /// Starts from scale 1 (cutting short an animation still running).
    void OpenPanel();
    /// Adds the animation to `panel` and returns what plays it: the panels' controllers hold
    /// only that, so that they need not know how a panel opens.
    static std::function<void()> AttachTo(Engine::SceneObject& panel);
    bool IsAnimating() const { return _punch.IsRunning(); }

private:
    Engine::RoutineHandle _punch;
};

}  // namespace Mirewick
