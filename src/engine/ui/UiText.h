#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/UiWidget.h"

namespace Engine {

enum class UiTextAlign { Left, Center, Right };
enum class UiTextVerticalAlign { Top, Middle, Bottom };

/// A text label: one or more lines in the game's font, aligned inside the widget's rectangle,
/// with an optional outline and drop shadow so that it stays readable over the town. Sizes are
/// in reference pixels. Long text wraps at word boundaries when wrapping is on; explicit line
/// breaks always start a new line. A label that shrinks to fit draws at the largest size (down
/// to its smallest) at which its lines fit its rectangle, so a longer name or a translation
/// never spills over what lies next to it. Labels let presses through by default.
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

    /// Keeps the text this far inside its rectangle (room for a picture beside it, say).
    void SetPadding(float left, float top, float right, float bottom) {
        _padding = {left, top, right, bottom};
    }
    /// Where the text lies: the rectangle less the padding.
    Rect TextBox() const;
    /// The room its lines are wrapped and fitted to, in the text's own reference pixels: the box
    /// as it would be without the scale of a shrunk board or of an opening animation.
    Vec2 TextBoxSize() const;

    /// Lets the text shrink down to `minSize` to fit its rectangle; 0 keeps it at its size.
    void SetShrinkToFit(float minSize) { _shrinkMin = std::max(0.0f, minSize); }
    float ShrinkToFitMinimum() const { return _shrinkMin; }
    /// The size the text is drawn at in its current rectangle: its font size, or less when it
    /// shrinks to fit.
    float FittedFontSize() const;
    /// In a row, takes only the width its text needs (up to its layout's width, past which it
    /// shrinks or wraps as set), so that a row of a picture and an amount stays centred.
    void SetSizeToContent(bool size) { _sizeToContent = size; }
    Vec2 StackSize() const override;

    /// The lines as they would be drawn in the current rectangle.
    std::vector<std::string> Lines() const;
    /// The size the text needs unwrapped, in reference pixels.
    Vec2 PreferredSize() const;
    /// The size its drawn lines take in the current rectangle (wider or taller than the
    /// rectangle when the text does not fit it).
    Vec2 ContentSize() const;

    bool PaintsSelf() const override { return !_text.empty(); }

protected:
    void Draw(UiDrawContext& ctx) override;

private:
    struct Measure {
        UiTextEngine& engine;
        float scale;
        float size;
        /// Reference-pixel width of one line.
        float Width(const UiTextStyle& style, std::string_view line) const;
        float LineHeight(const UiTextStyle& style) const;
    };
    float Scale() const;
    UiTextEngine& Engine(ApproximateTextEngine& fallback) const;
    std::vector<std::string> Wrap(const Measure& m, float width) const;
    Vec2 ContentSizeAt(const Measure& m, Vec2 box) const;
    float FitSize(UiTextEngine& engine, float scale, Vec2 box) const;

    std::string _text;
    UiTextStyle _style;
    UiTextAlign _align = UiTextAlign::Center;
    UiTextVerticalAlign _valign = UiTextVerticalAlign::Middle;
    bool _wrap = false;
    float _shrinkMin = 0.0f;
    bool _sizeToContent = false;
    struct Padding {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };
    Padding _padding;
    /// The last fitted size and what it was fitted for (fitting measures the text many times).
    struct FitMemo {
        std::string text;
        Vec2 box{};
        float scale = 0.0f;
        float size = 0.0f;
        float minSize = 0.0f;
        bool wrap = false;
        bool bold = false;
        float outline = 0.0f;
        float fitted = 0.0f;
    };
    mutable FitMemo _fitMemo;
};

}  // namespace Engine
