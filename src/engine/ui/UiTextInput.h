#pragma once

#include <string>

#include "engine/ui/UiImage.h"

namespace Engine {

/// A one-line text field. A tap focuses it (the window then opens the system's text input and,
/// on phones, the keyboard); typed text is appended up to `MaxLength()` characters, Backspace
/// removes the last character, Enter submits and Escape or a tap elsewhere ends editing. Control
/// characters in typed or set text are dropped, so a name can never hold line breaks or escape
/// codes. The field's picture is its background; the text is drawn over it, or the placeholder
/// in a softer colour while it is empty.
class UiTextInput : public UiImage {
public:
    static constexpr float PADDING = 24.0f;

    UiTextInput() = default;
    explicit UiTextInput(Sprite background, UiLayout layout = {}) : UiImage(std::move(background), layout) {
        SetSliced(true);
    }

    const std::string& Text() const { return _text; }
    /// Sets the text (cleaned and cut to the maximum length); raises `OnValueChanged` if it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    /// Most characters (code points) the field holds; 0 for no limit. Lowering it cuts the text.
    std::size_t MaxLength() const { return _maxLength; }
    void SetMaxLength(std::size_t maxLength);

    const std::string& Placeholder() const { return _placeholder; }
    void SetPlaceholder(std::string text) { _placeholder = std::move(text); }
    UiTextStyle& TextStyle() { return _style; }

    bool IsFocused() const { return _focused; }
    /// Focuses the field (through the widget system).
    void Focus();
    void Unfocus();

    CallbackList<const std::string&> OnValueChanged;
    /// Enter was pressed.
    CallbackList<const std::string&> OnSubmit;
    /// Editing ended (submitted, escaped or focus lost).
    CallbackList<const std::string&> OnEndEdit;

protected:
    bool HandlesPointer() const override { return true; }
    bool TakesFocus() const override { return true; }
    void OnFocusChanged(bool focused) override;
    void OnTextEntered(std::string_view utf8) override;
    void OnKey(UiKey key) override;
    void Draw(UiDrawContext& ctx) override;

private:
    std::string Clean(std::string_view text) const;

    std::string _text;
    std::string _placeholder;
    std::size_t _maxLength = 0;
    UiTextStyle _style{40.0f, false, {0.15f, 0.15f, 0.15f, 1.0f}};
    bool _focused = false;
};

}  // namespace Engine
