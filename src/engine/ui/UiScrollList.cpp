/*
 * Works out a scrolling position from the children's layout rectangles, and grid cells from a
 * child's index. Drag and wheel both go through SetScrollOffset, which clamps and notifies, and
 * ChildShift turns the offset into the movement of the children. A fitted grid sets its own height
 * from its rows, which is the length MaxScroll then measures.
 */
#include "engine/ui/UiScrollList.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// --- Scroll list ---

float UiScrollList::MaxScroll() const {
    // Measured in the list's own layout space, where the content has not been moved yet.
    const Rect view = LayoutRect();
    const bool vertical = _axis == Axis::Vertical;
    float end = vertical ? view.y + view.h : view.x + view.w;
    const float viewEnd = end;
    // The end starts at the viewport's own end, so short content gives 0, not a negative range. A
    // view ending at 500 with a child ending at 800 gives 300.
    for (const UiWidget* c : ChildWidgets()) {
        const Rect r = c->LayoutRect();
        end = std::max(end, vertical ? r.y + r.h : r.x + r.w);
    }
    return end - viewEnd;
}

float UiScrollList::ScrollOffset() const {
    // Clamped on each read, because the stored offset is not updated when the content shrinks.
    return Clamp(_offset, 0.0f, MaxScroll());
}

void UiScrollList::SetScrollOffset(float offset) {
    if (!std::isfinite(offset)) {
        return;
    }
    const float clamped = Clamp(offset, 0.0f, MaxScroll());
    if (clamped == _offset) {
        return;
    }
    _offset = clamped;
    OnScrolled.Invoke(_offset);
}

float UiScrollList::NormalizedPosition() const {
    const float max = MaxScroll();
    return max > 0.0f ? ScrollOffset() / max : 0.0f;
}

void UiScrollList::OnDragMove(const UiPointerEvent& e) {
    const Vec2 s = Transform().scale;
    // Subtracting makes the content follow the pointer. Dividing by the scale undoes
    // magnification: a drag of 30 at scale 1.5 changes the offset by 20, and a zero scale changes
    // nothing.
    if (_axis == Axis::Vertical) {
        SetScrollOffset(ScrollOffset() - (s.y != 0.0f ? e.delta.y / std::abs(s.y) : 0.0f));
    } else {
        SetScrollOffset(ScrollOffset() - (s.x != 0.0f ? e.delta.x / std::abs(s.x) : 0.0f));
    }
}

bool UiScrollList::OnWheel(Vec2 wheel) {
    const float before = ScrollOffset();
    SetScrollOffset(before - wheel.y * WHEEL_STEP);
    return true;
}

Vec2 UiScrollList::ChildShift() const {
    const float o = ScrollOffset();
    return _axis == Axis::Vertical ? Vec2{0.0f, -o} : Vec2{-o, 0.0f};
}

// --- Grid ---

void UiGridLayout::SetPadding(float left, float top, float right, float bottom) {
    _padLeft = left;
    _padTop = top;
    _padRight = right;
    _padBottom = bottom;
}

int UiGridLayout::ColumnsFor(float width) const {
    if (_columns > 0) {
        return _columns;
    }
    const float step = _cell.x + _spacing.x;
    if (step <= 0.0f) {
        return 1;
    }
    // The last column needs no spacing after it, so one is added back: width 640 with cells of 200
    // and spacing 20 gives 660 / 220 = 3 columns, where 640 / 220 would give 2.
    const float usable = width - _padLeft - _padRight + _spacing.x;
    return std::max(1, int(std::floor(usable / step)));
}

Vec2 UiGridLayout::ContentSize(std::size_t count, float width) const {
    const int columns = ColumnsFor(width);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, and no cells give none.
    const std::size_t rows = (count + std::size_t(columns) - 1) / std::size_t(columns);
    const std::size_t used = std::min(count, std::size_t(columns));
    const float w =
        _padLeft + _padRight + float(used) * _cell.x + float(used > 0 ? used - 1 : 0) * _spacing.x;
    const float h =
        _padTop + _padBottom + float(rows) * _cell.y + float(rows > 0 ? rows - 1 : 0) * _spacing.y;
    return {w, h};
}

Rect UiGridLayout::ResolveRect(Rect parent) {
    Rect r = Layout().Resolve(parent);
    if (_fit) {
        const Vec2 content = ContentSize(ChildWidgets().size(), r.w);
        // Grow from the pivot's edge so a top-pivoted grid grows downward.
        r.y += (r.h - content.y) * Layout().pivot.y;
        r.h = content.y;
    }
    return r;
}

bool UiGridLayout::PlaceChild(std::size_t index, UiWidget&, Rect own, Rect& out) {
    const int columns = ColumnsFor(own.w);
    const std::size_t row = index / std::size_t(columns);
    const std::size_t column = index % std::size_t(columns);
    out = {own.x + _padLeft + float(column) * (_cell.x + _spacing.x),
           own.y + _padTop + float(row) * (_cell.y + _spacing.y), _cell.x, _cell.y};
    return true;
}

}  // namespace Engine
