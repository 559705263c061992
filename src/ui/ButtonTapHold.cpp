/*
 * Sorts each press on a widget into a tap or a hold with one shared flag, isHold, and a timer. A
 * press sets the flag, updates advance the timer, and whichever comes first, release or timeout,
 * clears the flag through Action, so the other finds nothing left to do.
 */
#include "ui/ButtonTapHold.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiWidget.h"

namespace Mirewick {

void ButtonTapHold::OnCreate() {
    Engine::UiWidget* widget = Object().GetComponent<Engine::UiWidget>();
    if (!widget) {
        Engine::Log::Warning("ButtonTapHold without a widget on " + Object().Name());
        return;
    }
    _down = widget->PointerDown.Subscribe([this](const Engine::UiPointerEvent& e) { OnPointerDown(e); });
    _up = widget->PointerUp.Subscribe([this](const Engine::UiPointerEvent& e) { OnPointerUp(e); });
    _canceled = widget->PointerCanceled.Subscribe([this] { isHold = false; });
}

void ButtonTapHold::OnPointerDown(const Engine::UiPointerEvent&) {
    isHold = true;
    delayTimer = 0.0f;
}

void ButtonTapHold::OnPointerUp(const Engine::UiPointerEvent&) {
    if (isHold) {
        Action(TapAction);
    }
}

void ButtonTapHold::Action(const Callback& action) {
    // Cleared before the call, so the press already counts as resolved for anything the callback
    // triggers.
    isHold = false;
    if (action) {
        action();
    }
}

void ButtonTapHold::OnUpdate(float dt) {
    if (!isHold) {
        return;
    }
    delayTimer += dt;
    if (delayTimer > MIN_HOLD_DELAY) {
        Action(HoldAction);
    }
}

}  // namespace Mirewick
