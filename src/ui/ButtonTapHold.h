#pragma once

#include "core/ChannelTypes.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
struct UiPointerEvent;
}

namespace Mirewick {

/// Tells a tap from a hold on the widget of its object: released within `MIN_HOLD_DELAY` it runs
/// `TapAction`; held longer, it runs `HoldAction` once, as soon as the delay has passed, and the
/// release then does nothing. A press that is cancelled, or an object that is hidden, runs
/// neither.
class ButtonTapHold : public Engine::Component {
public:
    static constexpr float MIN_HOLD_DELAY = 0.3f;

    float delayTimer = 0.0f;
    /// A press is in progress and not yet resolved.
    bool isHold = false;
    Callback TapAction;
    Callback HoldAction;

    void OnPointerDown(const Engine::UiPointerEvent& eventData);
    void OnPointerUp(const Engine::UiPointerEvent& eventData);
    /// Ends the press and runs `action` (if any).
    void Action(const Callback& action);

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnDisable() override { isHold = false; }

private:
    Engine::Subscription _down;
    Engine::Subscription _up;
    Engine::Subscription _canceled;
};

}  // namespace Mirewick
