#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
std::vector<std::string> SplitParagraphs(const std::string& text) {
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
}  // namespace

UiText::UiText(std::string text, float size, UiLayout layout) : UiWidget(layout), _text(std::move(text)) {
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
    return system && system->Scale() > 0.0f ? system->Scale() : 1.0f;
}

float UiText::LineWidth(UiTextEngine& engine, float scale, std::string_view line) const {
    return engine.Measure(line, _style.size * scale, _style.bold).x / scale + 2.0f * _style.outlineWidth;
}

float UiText::LineHeight(UiTextEngine& engine, float scale) const {
    return engine.LineHeight(_style.size * scale, _style.bold) / scale;
}

std::vector<std::string> UiText::Wrap(UiTextEngine& engine, float scale, float width) const {
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitParagraphs(_text)) {
        if (!_wrap || LineWidth(engine, scale, paragraph) <= width) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            const std::string word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (line.empty() || LineWidth(engine, scale, candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A single word wider than the label breaks between characters.
            while (LineWidth(engine, scale, line) > width && Utf8::Length(line) > 1) {
                std::string head;
                for (std::string_view cp : Utf8::Split(line)) {
                    if (!head.empty() && LineWidth(engine, scale, head + std::string(cp)) > width) {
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

std::vector<std::string> UiText::Lines() const {
    ApproximateTextEngine fallback;
    UiSystem* system = System();
    return Wrap(system ? system->TextEngine() : fallback, Scale(), ReferenceRect().w);
}

Vec2 UiText::PreferredSize() const {
    ApproximateTextEngine fallback;
    UiSystem* system = System();
    UiTextEngine& engine = system ? system->TextEngine() : fallback;
    const float scale = Scale();
    const std::vector<std::string> paragraphs = SplitParagraphs(_text);
    float w = 0.0f;
    for (const std::string& p : paragraphs) {
        w = std::max(w, LineWidth(engine, scale, p));
    }
    return {w, LineHeight(engine, scale) * float(paragraphs.size()) + 2.0f * _style.outlineWidth};
}

void UiText::Draw(UiDrawContext& ctx) {
    if (_text.empty()) {
        return;
    }
    UiTextEngine& engine = ctx.Painter().Text();
    const float scale = ctx.Scale() > 0.0f ? ctx.Scale() : 1.0f;
    const Rect r = ReferenceRect();
    // Text follows the scale animations of the widget and its ancestors.
    const float sizeFactor = std::abs(Transform().scale.y);
    if (sizeFactor <= 0.0f) {
        return;
    }
    UiTextStyle style = _style;
    style.size *= sizeFactor;
    style.outlineWidth *= sizeFactor;
    style.shadowOffset = style.shadowOffset * sizeFactor;

    const std::vector<std::string> lines = Wrap(engine, scale, r.w / sizeFactor);
    const float lineHeight = LineHeight(engine, scale) * sizeFactor;
    const float total = lineHeight * float(lines.size());
    float y = r.y;
    if (_valign == UiTextVerticalAlign::Middle) {
        y = r.y + (r.h - total) * 0.5f;
    } else if (_valign == UiTextVerticalAlign::Bottom) {
        y = r.y + r.h - total;
    }
    for (const std::string& line : lines) {
        const float w = LineWidth(engine, scale, line) * sizeFactor - 2.0f * style.outlineWidth;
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
