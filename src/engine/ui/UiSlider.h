#pragma once

#include "engine/ui/UiWidget.h"

namespace Engine {

/// A horizontal slider: a track, a fill up to the value and a handle. Pressing on it jumps the
/// value to the pointer and dragging follows it. `OnValueChanged` is raised on every change of
/// the value, whether by the player or by `SetValue`; `SetValueWithoutNotify` only shows a value.
class UiSlider : public UiWidget {
public:
    UiSlider() = default;
    explicit UiSlider(UiLayout layout) : UiWidget(layout) {}

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    /// A range with max below min is turned round; the value is clamped into it.
    void SetRange(float min, float max);
    /// Values snap to whole numbers.
    void SetWholeNumbers(bool whole) { _whole = whole; }

    float Value() const { return _value; }
    /// Clamps (and snaps) the value; raises `OnValueChanged` when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range.
    float NormalizedValue() const;

    CallbackList<float> OnValueChanged;

    bool PaintsSelf() const override { return true; }

    void SetTrackSprite(Sprite sprite) { _track = std::move(sprite); }
    void SetFillSprite(Sprite sprite) { _fill = std::move(sprite); }
    void SetHandleSprite(Sprite sprite) { _handle = std::move(sprite); }
    void SetColors(Color track, Color fill, Color handle);
    /// Width and height of the handle in reference pixels.
    void SetHandleSize(Vec2 size) { _handleSize = size; }

protected:
    bool HandlesPointer() const override { return true; }
    bool TakesDrag() const override { return true; }
    void OnPress(const UiPointerEvent& e) override { SetFromPointer(e.position); }
    void OnPointerMoved(const UiPointerEvent& e) override { SetFromPointer(e.position); }
    void OnDragMove(const UiPointerEvent& e) override { SetFromPointer(e.position); }
    void Draw(UiDrawContext& ctx) override;

private:
    float Clean(float value) const;
    void SetFromPointer(Vec2 reference);

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _whole = false;
    Sprite _track;
    Sprite _fill;
    Sprite _handle;
    Color _trackColor{0.25f, 0.3f, 0.25f, 1.0f};
    Color _fillColor{0.45f, 0.75f, 0.35f, 1.0f};
    Color _handleColor = Color::White();
    Vec2 _handleSize{56.0f, 72.0f};
};

}  // namespace Engine
