/*
 * Turns press, move and release events into a click, keeping two flags, held and pointer inside,
 * from which both the press scale and the darkened tint follow.
 */
#include "engine/ui/UiButton.h"

namespace Engine {

bool UiButton::Click() {
    if (!IsVisible() || !IsInteractable()) {
        return false;
    }
    OnClick.Invoke();
    return true;
}

void UiButton::OnPress(const UiPointerEvent&) {
    _pressed = true;
    _over = true;
}

void UiButton::OnPointerMoved(const UiPointerEvent& e) {
    _over = e.inside;
}

void UiButton::OnRelease(const UiPointerEvent& e) {
    // Decided before the flags are cleared, and the callbacks run last, so a handler already finds
    // the button unpressed.
    const bool click = _pressed && e.inside;
    _pressed = false;
    _over = false;
    if (click) {
        Click();
    }
}

void UiButton::OnPressCanceled() {
    _pressed = false;
    _over = false;
}

void UiButton::OnHidden() {
    _pressed = false;
    _over = false;
}

void UiButton::Draw(UiDrawContext& ctx) {
    Color c = GetColor();
    const Sprite* sprite = GetSprite().IsValid() ? &GetSprite() : nullptr;
    if (!IsInteractable()) {
        if (_disabledSprite.IsValid()) {
            sprite = &_disabledSprite;
        } else {
            // Unlike the pressed tint, this one also fades: an alpha of 1 becomes 0.8.
            c = {c.r * DISABLED_TINT.r, c.g * DISABLED_TINT.g, c.b * DISABLED_TINT.b, c.a * DISABLED_TINT.a};
        }
    } else if (IsPressed()) {
        c = {c.r * PRESSED_TINT.r, c.g * PRESSED_TINT.g, c.b * PRESSED_TINT.b, c.a};
    }
    ctx.DrawImage(sprite, PictureRect(), c, IsSliced(), MaterialForRendering());
}

}  // namespace Engine
