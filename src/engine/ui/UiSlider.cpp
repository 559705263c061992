/*
 * Keeps a value inside a range and draws it as a bar with a handle. A pointer position becomes a
 * fraction of the width, then a value for SetValue, which notifies only on a change. Each way of
 * setting the value passes through Clean, and Draw reads it back as a fraction.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void UiSlider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        return;
    }
    if (max < min) {
        std::swap(min, max);
    }
    _min = min;
    _max = max;
    // Refits the current value to the new range without raising OnValueChanged.
    SetValueWithoutNotify(_value);
}

float UiSlider::Clean(float value) const {
    if (!std::isfinite(value)) {
        // A value that is not finite leaves the current one in place.
        return _value;
    }
    value = Clamp(value, _min, _max);
    if (_whole) {
        value = std::round(value);
        // Rounding can step outside a fractional range: in 0.4 to 2.6, the value 2.6 rounds to 3
        // and is brought back to 2.
        value = Clamp(value, std::ceil(_min), std::floor(_max));
    }
    return value;
}

void UiSlider::SetValue(float value) {
    const float v = Clean(value);
    if (v == _value) {
        return;
    }
    _value = v;
    OnValueChanged.Invoke(_value);
}

void UiSlider::SetValueWithoutNotify(float value) {
    _value = Clean(value);
}

float UiSlider::NormalizedValue() const {
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void UiSlider::SetColors(Color track, Color fill, Color handle) {
    _trackColor = track;
    _fillColor = fill;
    _handleColor = handle;
}

void UiSlider::SetFromPointer(Vec2 reference) {
    const Rect r = ReferenceRect();
    if (r.w <= 0.0f) {
        return;
    }
    // A pointer past either end gives that end's value. With the slider at x 100 and 200 wide, a
    // pointer at 150 gives 0.25.
    const float t = Clamp((reference.x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(Lerp(_min, _max, t));
}

void UiSlider::Draw(UiDrawContext& ctx) {
    const Rect r = ReferenceRect();
    const UiMaterial plain;
    const float barHeight = r.h * 0.4f;
    const Rect track{r.x, r.y + (r.h - barHeight) * 0.5f, r.w, barHeight};
    ctx.DrawImage(_track.IsValid() ? &_track : nullptr, track, _trackColor, true, plain);
    const float t = NormalizedValue();
    if (t > 0.0f) {
        // A fill shorter than its rounded ends is not squeezed into a sliver: it keeps its ends
        // and shows only as far as the value, as if it were sliding in.
        const float ends = _fill.IsValid() ? float(_fill.borders.left + _fill.borders.right) : 0.0f;
        const float reach = track.w * t;
        // With 30 of borders and a reach of 20, the fill is drawn 30 wide and clipped to 20.
        const bool cut = reach < ends;
        if (cut) {
            ctx.PushClip({track.x, r.y, reach, r.h});
        }
        ctx.DrawImage(_fill.IsValid() ? &_fill : nullptr, {track.x, track.y, std::max(reach, ends), track.h},
                      _fillColor, true, plain);
        if (cut) {
            ctx.PopClip();
        }
    }
    // The handle size is scaled here to match the rectangle. The handle is centred on the value,
    // so at either end half of it hangs past the track.
    const Vec2 hs{_handleSize.x * Transform().scale.x, _handleSize.y * Transform().scale.y};
    const Rect handle{r.x + r.w * t - hs.x * 0.5f, r.y + (r.h - hs.y) * 0.5f, hs.x, hs.y};
    ctx.DrawImage(_handle.IsValid() ? &_handle : nullptr, handle, _handleColor, false, plain);
}

}  // namespace Engine
