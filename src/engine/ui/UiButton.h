#pragma once

#include "engine/ui/UiImage.h"

namespace Engine {

/// A button: a picture that runs `OnClick` when tapped.
///
/// While pressed with the pointer over it, it shrinks a little about its pivot and darkens, so
/// the player feels the press; sliding off lets it spring back, and releasing off it does not
/// click (sliding back on and releasing does). A drag that a scroll list takes over cancels the
/// press. A button that is not interactable greys out (or shows its disabled sprite) and ignores
/// presses while still blocking them.
class UiButton : public UiImage {
public:
    static constexpr float PRESSED_SCALE = 0.92f;
    static constexpr Color PRESSED_TINT{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color DISABLED_TINT{0.6f, 0.6f, 0.6f, 0.8f};

    UiButton() = default;
    explicit UiButton(Sprite sprite, UiLayout layout = {}) : UiImage(std::move(sprite), layout) {}

    CallbackList<> OnClick;

    /// Runs the click as a tap would, when the button is visible and interactable.
    bool Click();
    /// Held down with the pointer over it.
    bool IsPressed() const { return _pressed && _over; }

    /// Shown instead of the sprite while not interactable (none: the sprite, greyed).
    void SetDisabledSprite(Sprite sprite) { _disabledSprite = std::move(sprite); }

protected:
    bool HandlesPointer() const override { return true; }
    void OnPress(const UiPointerEvent& e) override;
    void OnPointerMoved(const UiPointerEvent& e) override;
    void OnRelease(const UiPointerEvent& e) override;
    void OnPressCanceled() override;
    void OnHidden() override;
    float PressScale() const override { return IsPressed() ? PRESSED_SCALE : 1.0f; }
    void Draw(UiDrawContext& ctx) override;

private:
    Sprite _disabledSprite;
    bool _pressed = false;
    bool _over = false;
};

}  // namespace Engine
