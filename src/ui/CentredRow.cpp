/*
 * Places children in one centred line, each call working out a single rectangle from the sizes of
 * the whole group. The _stacked flag picks the axis along which lengths and gaps add up.
 */
#include "ui/CentredRow.h"

#include <vector>

namespace Mirewick {

CentredRow::CentredRow(Engine::UiLayout layout, float spacing, bool stacked)
    : UiWidget(layout), _spacing(spacing), _stacked(stacked) {
    SetBlocksPointer(false);
}

bool CentredRow::PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own, Engine::Rect& out) {
    // Along the line: x for a row, y for a column; across it, each child is centred.
    const auto along = [this](Engine::Vec2 v) { return _stacked ? v.y : v.x; };
    const std::vector<Engine::UiWidget*> shown = ChildWidgets();
    float total = 0.0f;
    float before = 0.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float length = along(shown[i]->Layout().size) + (i > 0 ? _spacing : 0.0f);
        total += length;
        if (i < index) {
            before += length;
        }
    }
    // Adds the gap directly before this child, which the loop leaves out. Widths 100, 80, 60 with
    // spacing 10 total 260; in a row 400 wide the line starts at 70, and index 2 lands at 70 + 200
    // = 270.
    if (index > 0) {
        before += _spacing;
    }
    const Engine::Vec2 size = child.Layout().size;
    if (_stacked) {
        out = {own.x + (own.w - size.x) / 2.0f, own.y + (own.h - total) / 2.0f + before, size.x, size.y};
    } else {
        out = {own.x + (own.w - total) / 2.0f + before, own.y + (own.h - size.y) / 2.0f, size.x, size.y};
    }
    return true;
}

}  // namespace Mirewick
