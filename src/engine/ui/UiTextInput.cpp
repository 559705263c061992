/*
 * Filters and stores the text of an input field, passes its focus requests on to the UiSystem and
 * paints it. Typed text and Backspace build a new string and hand it to SetText. _text is only
 * ever assigned what Clean returned, so the length limit and the control character filter hold for
 * it however it changed. _focused is set by OnFocusChanged alone; Focus and Unfocus merely ask the
 * system.
 */
#include "engine/ui/UiTextInput.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace Engine {

std::string UiTextInput::Clean(std::string_view text) const {
    std::string out;
    for (std::string_view cp : Utf8::Split(text)) {
        const unsigned char c = static_cast<unsigned char>(cp[0]);
        if (cp.size() == 1 && (c < 0x20 || c == 0x7F)) {
            continue;
        }
        out += cp;
    }
    // The limit applies after filtering, so dropped characters do not use it up: with a limit of
    // 3, "a", a line break and "bcd" become "abc".
    if (_maxLength > 0 && Utf8::Length(out) > _maxLength) {
        out = Utf8::Prefix(out, _maxLength);
    }
    return out;
}

void UiTextInput::SetText(std::string_view text) {
    std::string cleaned = Clean(text);
    // Compared after cleaning, so typing into a full field, where the added character is cut off
    // again, raises no OnValueChanged.
    if (cleaned == _text) {
        return;
    }
    _text = std::move(cleaned);
    OnValueChanged.Invoke(_text);
}

void UiTextInput::SetTextWithoutNotify(std::string_view text) {
    _text = Clean(text);
}

void UiTextInput::SetMaxLength(std::size_t maxLength) {
    _maxLength = maxLength;
    if (_maxLength > 0 && Utf8::Length(_text) > _maxLength) {
        SetText(_text);
    }
}

void UiTextInput::Focus() {
    if (UiSystem* system = System()) {
        system->SetFocus(this);
    }
}

void UiTextInput::Unfocus() {
    if (UiSystem* system = System(); system && system->Focused() == this) {
        system->SetFocus(nullptr);
    }
}

void UiTextInput::OnFocusChanged(bool focused) {
    const bool was = _focused;
    _focused = focused;
    // Only a change from focused to unfocused ends an edit, and _focused is already false when the
    // listeners run.
    if (was && !focused) {
        OnEndEdit.Invoke(_text);
    }
}

void UiTextInput::OnTextEntered(std::string_view utf8) {
    if (!IsInteractable()) {
        return;
    }
    SetText(_text + std::string(utf8));
}

void UiTextInput::OnKey(UiKey key) {
    switch (key) {
        case UiKey::Backspace: {
            std::string t = _text;
            if (Utf8::PopBack(t)) {
                SetText(t);
            }
            break;
        }
        case UiKey::Enter:
            OnSubmit.Invoke(_text);
            Unfocus();
            break;
        case UiKey::Escape:
            Unfocus();
            break;
    }
}

void UiTextInput::Draw(UiDrawContext& ctx) {
    UiImage::Draw(ctx);
    const Rect r = ReferenceRect();
    const Rect inner{r.x + PADDING, r.y, std::max(0.0f, r.w - 2.0f * PADDING), r.h};
    const float scale = ctx.Scale() > 0.0f ? ctx.Scale() : 1.0f;
    UiTextEngine& engine = ctx.Painter().Text();
    const bool empty = _text.empty();
    UiTextStyle style = _style;
    if (empty) {
        style.color = {style.color.r, style.color.g, style.color.b, style.color.a * 0.45f};
    }
    const std::string& shown = empty ? _placeholder : _text;
    // Measured at screen size, then divided back, because the placement below works in reference
    // pixels.
    const Vec2 size = engine.Measure(shown, style.size * scale, style.bold) / scale;
    // Long text keeps its end in view while typing.
    const float x = size.x > inner.w ? inner.x + inner.w - size.x : inner.x;
    const float y = r.y + (r.h - size.y) * 0.5f;
    ctx.PushClip(inner);
    if (!shown.empty()) {
        ctx.DrawText(shown, {x, y}, style);
    }
    const bool caretOn = _focused && std::fmod(GetScene().Time().time, 1.0) < 0.5;
    if (caretOn) {
        // Kept inside the clip when the text overflows: with inner.x 24, width 200 and text 300
        // wide, x is -76 and the caret goes to min(220, 226) = 220.
        const float caretX = empty ? inner.x : std::min(inner.x + inner.w - 4.0f, x + size.x + 2.0f);
        ctx.DrawImage(nullptr, {caretX, y, 4.0f, size.y}, _style.color, false, UiMaterial{});
    }
    ctx.PopClip();
}

}  // namespace Engine
