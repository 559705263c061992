#include "ui/CentredRow.h"

#include <vector>

namespace Mirewick {

CentredRow::CentredRow(Engine::UiLayout layout, float spacing) : UiWidget(layout), _spacing(spacing) {
    SetBlocksPointer(false);
}

bool CentredRow::PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own, Engine::Rect& out) {
    const std::vector<Engine::UiWidget*> shown = ChildWidgets();
    float total = 0.0f;
    float before = 0.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float width = shown[i]->Layout().size.x + (i > 0 ? _spacing : 0.0f);
        total += width;
        if (i < index) {
            before += width;
        }
    }
    if (index > 0) {
        before += _spacing;
    }
    const Engine::Vec2 size = child.Layout().size;
    out = {own.x + (own.w - total) / 2.0f + before, own.y + (own.h - size.y) / 2.0f, size.x, size.y};
    return true;
}

}  // namespace Mirewick
