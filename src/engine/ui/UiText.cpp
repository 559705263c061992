/*
 * Draws labels and works out how their text fits. A set size may be shrunk until the wrapped lines
 * fit the box; the same fitting and wrapping serve the queries and the drawing. Widths are
 * measured at the real pixel size and turned back into reference pixels. Scaling by ancestors or
 * animations is divided out before fitting and put back when drawing.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

std::vector<std::string> SplitParagraphs(const std::string& text) {
    // Starts with one entry, so empty text still gives one empty line. "a\r\nb" gives "a" and "b",
    // and a closing line break adds an empty line.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

/// Room left for rounding in the text engine's measures.
constexpr float FIT_SLACK = 0.5f;

}  // namespace

UiText::UiText(std::string text, float size, UiLayout layout) : UiWidget(layout), _text(std::move(text)) {
    // Set through the method, so a size of zero or less becomes the default.
    SetFontSize(size);
    SetBlocksPointer(false);
}

void UiText::SetOutline(float width, Color color) {
    _style.outlineWidth = std::max(0.0f, width);
    _style.outlineColor = color;
}

void UiText::SetShadow(Vec2 offset, Color color) {
    _style.shadowOffset = offset;
    _style.shadowColor = color;
}

void UiText::SetAlignment(UiTextAlign horizontal, UiTextVerticalAlign vertical) {
    _align = horizontal;
    _valign = vertical;
}

float UiText::Scale() const {
    UiSystem* system = System();
    // Measuring divides by this, so a label outside any system uses 1.
    return system && system->Scale() > 0.0f ? system->Scale() : 1.0f;
}

// The result may refer to the fallback, which the caller must keep alive while using it.
UiTextEngine& UiText::Engine(ApproximateTextEngine& fallback) const {
    UiSystem* system = System();
    return system ? system->TextEngine() : fallback;
}

float UiText::Measure::Width(const UiTextStyle& style, std::string_view line) const {
    // With size 48 and scale 0.5 the line is measured at 24 pixels; 30 pixels come back as 60, and
    // an outline of 3 on both sides makes 66.
    return engine.Measure(line, size * scale, style.bold).x / scale + 2.0f * style.outlineWidth;
}

float UiText::Measure::LineHeight(const UiTextStyle& style) const {
    return engine.LineHeight(size * scale, style.bold) / scale;
}

// Fills each line with as many words as fit. A paragraph that fits, or wrapping switched off,
// gives one line as it stands, spaces included.
std::vector<std::string> UiText::Wrap(const Measure& m, float width) const {
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitParagraphs(_text)) {
        if (!_wrap || m.Width(_style, paragraph) <= width) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        std::size_t i = 0;
        // In "ab cd" the words start at 0 and 3, and the next start, 6, ends the loop. The equals
        // sign lets a closing space yield one last empty word.
        while (i <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            const std::string word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (line.empty() || m.Width(_style, candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A single word wider than the label breaks between characters.
            while (m.Width(_style, line) > width && Utf8::Length(line) > 1) {
                std::string head;
                for (std::string_view cp : Utf8::Split(line)) {
                    // The first character is taken even if it is too wide, so each pass shortens
                    // the line. A lone character that is too wide stays whole.
                    if (!head.empty() && m.Width(_style, head + std::string(cp)) > width) {
                        break;
                    }
                    head += cp;
                }
                lines.push_back(head);
                line = line.substr(head.size());
            }
            i = space + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

Vec2 UiText::ContentSizeAt(const Measure& m, Vec2 box) const {
    const std::vector<std::string> lines = Wrap(m, box.x);
    float w = 0.0f;
    for (const std::string& line : lines) {
        w = std::max(w, m.Width(_style, line));
    }
    return {w, m.LineHeight(_style) * float(lines.size())};
}

// Returns the set size when shrinking is off, the minimum is not below that size, or there is no
// text. Otherwise the last answer is reused while the text, box and settings it was worked out for
// are unchanged.
float UiText::FitSize(UiTextEngine& engine, float scale, Vec2 box) const {
    if (_shrinkMin <= 0.0f || _shrinkMin >= _style.size || _text.empty()) {
        return _style.size;
    }
    FitMemo& memo = _fitMemo;
    if (memo.text == _text && memo.box == box && memo.scale == scale && memo.size == _style.size &&
        memo.minSize == _shrinkMin && memo.wrap == _wrap && memo.bold == _style.bold &&
        memo.outline == _style.outlineWidth) {
        return memo.fitted;
    }
    auto fits = [&](float size) {
        const Vec2 need = ContentSizeAt(Measure{engine, scale, size}, box);
        return need.x <= box.x + FIT_SLACK && need.y <= box.y + FIT_SLACK;
    };
    float fitted = _style.size;
    if (!fits(fitted)) {
        // The largest whole size that fits, found by halving: fitting grows with the size.
        float lo = _shrinkMin;
        float hi = _style.size;
        // If even the smallest size is too big it is used anyway, and the text overflows its box.
        if (!fits(lo)) {
            fitted = lo;
        } else {
            // The lower bound fits and the upper one does not. From 20 and 48, if 38 is the
            // largest that fits, the tries are 34, 41, 37, 39 and 38.
            while (hi - lo > 1.0f) {
                const float mid = std::floor((lo + hi) * 0.5f);
                (fits(mid) ? lo : hi) = mid;
            }
            fitted = lo;
        }
    }
    memo = {_text, box, scale, _style.size, _shrinkMin, _wrap, _style.bold, _style.outlineWidth, fitted};
    return fitted;
}

Rect UiText::TextBox() const {
    const Rect r = ReferenceRect();
    return {r.x + _padding.left, r.y + _padding.top, std::max(0.0f, r.w - _padding.left - _padding.right),
            std::max(0.0f, r.h - _padding.top - _padding.bottom)};
}

// Divides the current scale out before taking off the padding, which is in unscaled units. A
// rectangle 150 wide at scale 0.5 counts as 300; padding of 10 on each side leaves 280.
Vec2 UiText::TextBoxSize() const {
    const float factor = std::abs(Transform().scale.y);
    const float unscale = factor > 0.0f ? 1.0f / factor : 1.0f;
    const Rect r = ReferenceRect();
    return {std::max(0.0f, r.w * unscale - _padding.left - _padding.right),
            std::max(0.0f, r.h * unscale - _padding.top - _padding.bottom)};
}

float UiText::FittedFontSize() const {
    ApproximateTextEngine fallback;
    return FitSize(Engine(fallback), Scale(), TextBoxSize());
}

std::vector<std::string> UiText::Lines() const {
    ApproximateTextEngine fallback;
    UiTextEngine& engine = Engine(fallback);
    const Vec2 box = TextBoxSize();
    const float scale = Scale();
    return Wrap(Measure{engine, scale, FitSize(engine, scale, box)}, box.x);
}

// Uses the set size, neither shrunk nor wrapped, so only line breaks in the text add lines.
Vec2 UiText::PreferredSize() const {
    ApproximateTextEngine fallback;
    const Measure m{Engine(fallback), Scale(), _style.size};
    const std::vector<std::string> paragraphs = SplitParagraphs(_text);
    float w = 0.0f;
    for (const std::string& p : paragraphs) {
        w = std::max(w, m.Width(_style, p));
    }
    return {w, m.LineHeight(_style) * float(paragraphs.size()) + 2.0f * _style.outlineWidth};
}

Vec2 UiText::StackSize() const {
    const Vec2 box = Layout().size;
    if (!_sizeToContent) {
        return box;
    }
    // Rounded up so the box is not a fraction too narrow for its text. A width of 90.3 with
    // padding of 8 on each side gives 107, unless the layout is narrower.
    return {std::min(box.x, std::ceil(PreferredSize().x) + _padding.left + _padding.right), box.y};
}

Vec2 UiText::ContentSize() const {
    if (_text.empty()) {
        return {};
    }
    ApproximateTextEngine fallback;
    UiTextEngine& engine = Engine(fallback);
    const Vec2 box = TextBoxSize();
    const float scale = Scale();
    return ContentSizeAt(Measure{engine, scale, FitSize(engine, scale, box)}, box);
}

void UiText::Draw(UiDrawContext& ctx) {
    if (_text.empty()) {
        return;
    }
    UiTextEngine& engine = ctx.Painter().Text();
    const float scale = ctx.Scale() > 0.0f ? ctx.Scale() : 1.0f;
    // Text follows the scale animations of the widget and its ancestors.
    const float sizeFactor = std::abs(Transform().scale.y);
    // A label scaled to nothing has nothing to show, and the box below is divided by this factor.
    if (sizeFactor <= 0.0f) {
        return;
    }
    const Rect outer = ReferenceRect();
    const Rect r{outer.x + _padding.left * sizeFactor, outer.y + _padding.top * sizeFactor,
                 std::max(0.0f, outer.w - (_padding.left + _padding.right) * sizeFactor),
                 std::max(0.0f, outer.h - (_padding.top + _padding.bottom) * sizeFactor)};
    // Fitting in unscaled units keeps the size and line breaks steady while the label is animated.
    const Vec2 box{r.w / sizeFactor, r.h / sizeFactor};
    const float fitted = FitSize(engine, scale, box);
    const Measure m{engine, scale, fitted};
    UiTextStyle style = _style;
    // Only the style used for drawing is scaled; measuring goes on with the unscaled one.
    style.size = fitted * sizeFactor;
    style.outlineWidth *= sizeFactor;
    style.shadowOffset = style.shadowOffset * sizeFactor;
    // At rest (on a shrunk board too) the text is rasterised for exactly its pixels; while it
    // scales, nearby sizes do.
    style.pixelExact = std::abs(sizeFactor - RestScale()) < 1e-3f;

    const std::vector<std::string> lines = Wrap(m, box.x);
    const float lineHeight = m.LineHeight(_style) * sizeFactor;
    const float total = lineHeight * float(lines.size());
    float y = r.y;
    if (_valign == UiTextVerticalAlign::Middle) {
        // Text taller than its box sticks out equally above and below.
        y = r.y + (r.h - total) * 0.5f;
    } else if (_valign == UiTextVerticalAlign::Bottom) {
        y = r.y + r.h - total;
    }
    for (const std::string& line : lines) {
        // Takes the outline off again to leave the width of the letters: 66 at factor 0.5 is 33,
        // less twice 1.5, gives 30. Left and right alignment then step in by the outline so that
        // it stays inside the box; centering needs no such step.
        const float w = m.Width(_style, line) * sizeFactor - 2.0f * style.outlineWidth;
        float x = r.x + style.outlineWidth;
        if (_align == UiTextAlign::Center) {
            x = r.x + (r.w - w) * 0.5f;
        } else if (_align == UiTextAlign::Right) {
            x = r.x + r.w - w - style.outlineWidth;
        }
        ctx.DrawText(line, {x, y}, style);
        y += lineHeight;
    }
}

}  // namespace Engine
