#pragma once

#include "engine/ui/UiImage.h"

namespace Engine {

/// A scrolling viewport over taller (or wider) content: its child widgets, usually one grid.
///
/// Dragging anywhere on it, buttons included, scrolls it once the press has moved past the drag
/// threshold (the button's press is then cancelled); the mouse wheel scrolls it too. The offset
/// stays between 0 (content top at the viewport top) and the content's overhang, so the content
/// never leaves a gap. Children are clipped to the viewport and only take presses inside it.
/// Its picture (none by default) is the list's background.
class UiScrollList : public UiImage {
public:
    enum class Axis { Vertical, Horizontal };
    /// Reference pixels per wheel step.
    static constexpr float WHEEL_STEP = 120.0f;

    UiScrollList() { SetColor(Color::Clear()); }
    explicit UiScrollList(UiLayout layout, Axis axis = Axis::Vertical)
        : UiImage(Sprite{}, layout), _axis(axis) {
        SetColor(Color::Clear());
    }

    Axis ScrollAxis() const { return _axis; }
    /// Reference pixels the content is moved by (0 at the start).
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    /// The largest offset: how far the content reaches past the viewport (from the last layout).
    float MaxScroll() const;
    /// 0 at the start, 1 at the end (0 when nothing scrolls).
    float NormalizedPosition() const;
    void ScrollToStart() { SetScrollOffset(0.0f); }
    void ScrollToEnd() { SetScrollOffset(MaxScroll()); }

    CallbackList<float> OnScrolled;

    bool ClipsChildren() const override { return true; }

protected:
    bool TakesDrag() const override { return true; }
    void OnDragMove(const UiPointerEvent& e) override;
    bool OnWheel(Vec2 wheel) override;
    Vec2 ChildShift() const override;

private:
    float _offset = 0.0f;
    Axis _axis = Axis::Vertical;
};

/// Places its child widgets in rows of equal cells, left to right and top to bottom, ignoring
/// their own layouts. With no column count it fits as many columns as the width allows. With
/// `FitContent` its height (or width, for a horizontal flow) follows its rows, which is what a
/// scroll list's content needs. Lets presses through.
class UiGridLayout : public UiWidget {
public:
    UiGridLayout() { SetBlocksPointer(false); }
    explicit UiGridLayout(UiLayout layout) : UiWidget(layout) { SetBlocksPointer(false); }

    Vec2 CellSize() const { return _cell; }
    void SetCellSize(Vec2 size) { _cell = size; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) { _spacing = spacing; }
    /// Margins inside the grid: left, top, right, bottom.
    void SetPadding(float left, float top, float right, float bottom);
    /// 0: as many as fit.
    int Columns() const { return _columns; }
    void SetColumns(int columns) { _columns = columns < 0 ? 0 : columns; }
    bool FitContent() const { return _fit; }
    void SetFitContent(bool fit) { _fit = fit; }

    /// Columns used for a grid of this width.
    int ColumnsFor(float width) const;
    /// The size the grid needs for `count` cells at this width.
    Vec2 ContentSize(std::size_t count, float width) const;

protected:
    Rect ResolveRect(Rect parent) override;
    bool PlaceChild(std::size_t index, UiWidget& child, Rect own, Rect& out) override;

private:
    Vec2 _cell{200.0f, 200.0f};
    Vec2 _spacing{20.0f, 20.0f};
    float _padLeft = 0.0f;
    float _padTop = 0.0f;
    float _padRight = 0.0f;
    float _padBottom = 0.0f;
    int _columns = 0;
    bool _fit = false;
};

}  // namespace Engine
