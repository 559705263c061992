#pragma once

#include <vector>

#include "engine/ui/UiWidget.h"

namespace Engine {

/// Lays its shown children out one after another in a row or a column, so that nothing in it
/// can cover anything else, whatever is shown or hidden and however long a text becomes.
///
/// Along the stack each child takes its layout's size, or, when its layout has a `flex`, that
/// share of the room the others leave (a message between a title and a row of buttons). Across
/// the stack a child takes its own size, placed at the start, the centre or the end, or the whole
/// breadth. When nothing flexes, the run of children sits at the start, centre or end of the
/// stack. The children's anchors and positions are not used. A stack that fits its content
/// grows or shrinks along its axis to what its children need (from its pivot's side), so that a
/// panel can follow what it holds. Lets presses through.
class UiStack : public UiWidget {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Align { Start, Center, End, Stretch };

    UiStack() { SetBlocksPointer(false); }
    UiStack(UiLayout layout, Axis axis, float spacing = 0.0f);
    /// A row and a column, centred both ways.
    static UiStack& Row(SceneObject& object, UiLayout layout, float spacing);
    static UiStack& Column(SceneObject& object, UiLayout layout, float spacing);

    Axis StackAxis() const { return _axis; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    /// Margins inside the stack: left, top, right, bottom.
    void SetPadding(float left, float top, float right, float bottom);
    void SetPadding(float all) { SetPadding(all, all, all, all); }
    /// Where the run sits along the stack (Stretch counts as Start) and the children across it.
    void SetAlignment(Align along, Align across);
    bool FitContent() const { return _fit; }
    void SetFitContent(bool fit) { _fit = fit; }

    /// What the stack needs along its axis for its shown children, padding included.
    float ContentLength() const;
    /// A stack that fits its content takes only that length in an outer row or column.
    Vec2 StackSize() const override;

protected:
    Rect ResolveRect(Rect parent) override;
    bool PlaceChild(std::size_t index, UiWidget& child, Rect own, Rect& out) override;

private:
    float Along(Vec2 v) const { return _axis == Axis::Horizontal ? v.x : v.y; }
    float Across(Vec2 v) const { return _axis == Axis::Horizontal ? v.y : v.x; }
    void Arrange(Rect own);

    Axis _axis = Axis::Vertical;
    float _spacing = 0.0f;
    float _padLeft = 0.0f;
    float _padTop = 0.0f;
    float _padRight = 0.0f;
    float _padBottom = 0.0f;
    Align _along = Align::Center;
    Align _across = Align::Center;
    bool _fit = false;
    /// The places of the last layout pass, worked out for the first child.
    std::vector<Rect> _placed;
};

}  // namespace Engine
