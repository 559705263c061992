#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Mirewick {

/// The open animation the game's panels share: the panel pops a little larger and wobbles back
/// to its size.
///
/// A hidden panel cannot run the animation (its routine would outlive nothing that could stop
/// it), so asking while the panel is hidden keeps the request and plays it the moment the panel
/// shows. Hiding the panel cuts a running animation short at full size, so the next showing
/// never starts from a half-popped scale.
class TweenAnimationPanel : public Engine::Component {
public:
    static constexpr float DO_PUNCH_DURATION = 0.4f;
    static constexpr Engine::Vec3 DO_PUNCH_SCALE{0.2f, 0.2f, 1.0f};

    Engine::Vec3 doPunchScale = DO_PUNCH_SCALE;
    float doPunchDuration = DO_PUNCH_DURATION;
    int doPunchVibration = 10;
    float doPunchElasticity = 1.0f;

    /// Starts from scale 1 (cutting short an animation still running); on a hidden panel, as
    /// soon as it shows.
    void OpenPanel();
    /// Adds the animation to `panel` and returns what plays it: the panels' controllers hold
    /// only that, so that they need not know how a panel opens.
    static std::function<void()> AttachTo(Engine::SceneObject& panel);
    bool IsAnimating() const { return _punch.IsRunning(); }
    /// An opening asked for while the panel was hidden, still to play.
    bool IsOpeningPending() const { return _pending; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play();

    Engine::RoutineHandle _punch;
    bool _pending = false;
};

}  // namespace Mirewick
