/*
 * Stacks a container's children vertically around its middle; each PlaceChild call measures the
 * whole group again to find the place of one child.
 */
#include "ui/CentredColumn.h"

#include <vector>

namespace Mirewick {

CentredColumn::CentredColumn(Engine::UiLayout layout, float spacing) : UiWidget(layout), _spacing(spacing) {
    SetBlocksPointer(false);
}

bool CentredColumn::PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own,
                               Engine::Rect& out) {
    const std::vector<Engine::UiWidget*> shown = ChildWidgets();
    float total = 0.0f;
    float before = 0.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float height = shown[i]->Layout().size.y + (i > 0 ? _spacing : 0.0f);
        total += height;
        if (i < index) {
            before += height;
        }
    }
    // The loop counts a gap with the child below it, so the gap right above this child is still
    // missing. Heights 40, 60, 50 with spacing 10: for index 2, before is 40 + 70 + 10 = 120.
    if (index > 0) {
        before += _spacing;
    }
    const Engine::Vec2 size = child.Layout().size;
    out = {own.x + (own.w - size.x) / 2.0f, own.y + (own.h - total) / 2.0f + before, size.x, size.y};
    return true;
}

}  // namespace Mirewick
