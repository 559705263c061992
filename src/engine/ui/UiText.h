#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiWidget.h"

namespace Engine {

enum class UiTextAlign { Left, Center, Right };
enum class UiTextVerticalAlign { Top, Middle, Bottom };

/// A text label: one or more lines in the game's font, aligned inside the widget's rectangle,
/// with an optional outline and drop shadow so that it stays readable over the town. Sizes are
/// in reference pixels. Long text wraps at word boundaries when wrapping is on; explicit line
/// breaks always start a new line. Labels let presses through by default.
class UiText : public UiWidget {
public:
    static constexpr float DEFAULT_SIZE = 48.0f;

    UiText() { SetBlocksPointer(false); }
    explicit UiText(std::string text, float size = DEFAULT_SIZE, UiLayout layout = {});

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float FontSize() const { return _style.size; }
    void SetFontSize(float size) { _style.size = size > 0.0f ? size : DEFAULT_SIZE; }
    bool IsBold() const { return _style.bold; }
    void SetBold(bool bold) { _style.bold = bold; }
    Color GetColor() const { return _style.color; }
    void SetColor(Color color) { _style.color = color; }
    void SetOutline(float width, Color color = {0.0f, 0.0f, 0.0f, 0.85f});
    void SetShadow(Vec2 offset, Color color = {0.0f, 0.0f, 0.0f, 0.5f});
    const UiTextStyle& Style() const { return _style; }

    void SetAlignment(UiTextAlign horizontal, UiTextVerticalAlign vertical = UiTextVerticalAlign::Middle);
    UiTextAlign Alignment() const { return _align; }
    UiTextVerticalAlign VerticalAlignment() const { return _valign; }
    bool Wraps() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

    /// The lines as they would be drawn in the current rectangle.
    std::vector<std::string> Lines() const;
    /// The size the text needs unwrapped, in reference pixels.
    Vec2 PreferredSize() const;

protected:
    void Draw(UiDrawContext& ctx) override;

private:
    /// Reference-pixel width of one line.
    float LineWidth(UiTextEngine& engine, float scale, std::string_view line) const;
    float LineHeight(UiTextEngine& engine, float scale) const;
    float Scale() const;
    std::vector<std::string> Wrap(UiTextEngine& engine, float scale, float width) const;

    std::string _text;
    UiTextStyle _style;
    UiTextAlign _align = UiTextAlign::Center;
    UiTextVerticalAlign _valign = UiTextVerticalAlign::Middle;
    bool _wrap = false;
};

}  // namespace Engine
