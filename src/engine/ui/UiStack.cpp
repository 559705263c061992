/*
 * Lays children out in a line in two steps: it adds up the fixed lengths and spacing, then shares
 * what is left among the flexing children. Arrange works out every place at once into _placed, and
 * PlaceChild hands them out by index. A fitted stack takes its length from ContentLength, both for
 * its own rectangle and for the size it reports to an outer stack.
 */
#include "engine/ui/UiStack.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace Engine {

UiStack::UiStack(UiLayout layout, Axis axis, float spacing)
    : UiWidget(layout), _axis(axis), _spacing(spacing) {
    SetBlocksPointer(false);
}

UiStack& UiStack::Row(SceneObject& object, UiLayout layout, float spacing) {
    return object.AddComponent<UiStack>(layout, Axis::Horizontal, spacing);
}

UiStack& UiStack::Column(SceneObject& object, UiLayout layout, float spacing) {
    return object.AddComponent<UiStack>(layout, Axis::Vertical, spacing);
}

void UiStack::SetPadding(float left, float top, float right, float bottom) {
    _padLeft = left;
    _padTop = top;
    _padRight = right;
    _padBottom = bottom;
}

void UiStack::SetAlignment(Align along, Align across) {
    _along = along;
    _across = across;
}

float UiStack::ContentLength() const {
    const std::vector<UiWidget*> shown = ChildWidgets();
    float length = _axis == Axis::Horizontal ? _padLeft + _padRight : _padTop + _padBottom;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Spacing goes only between children: lengths 100 and 50 with spacing 10 and padding 5 at
        // each end need 170.
        length += Along(shown[i]->StackSize()) + (i > 0 ? _spacing : 0.0f);
    }
    return length;
}

Vec2 UiStack::StackSize() const {
    Vec2 size = Layout().size;
    if (_fit) {
        (_axis == Axis::Horizontal ? size.x : size.y) = ContentLength();
    }
    return size;
}

Rect UiStack::ResolveRect(Rect parent) {
    Rect r = Layout().Resolve(parent);
    if (_fit) {
        const float length = ContentLength();
        // Grow from the pivot's side, so that a top-pivoted column grows downward.
        if (_axis == Axis::Horizontal) {
            // The pivot decides which side moves: growing from 100 to 160 with pivot 0.5 shifts x
            // by -30, while pivot 0 keeps the left edge in place.
            r.x += (r.w - length) * Layout().pivot.x;
            r.w = length;
        } else {
            r.y += (r.h - length) * Layout().pivot.y;
            r.h = length;
        }
    }
    return r;
}

void UiStack::Arrange(Rect own) {
    const std::vector<UiWidget*> shown = ChildWidgets();
    _placed.assign(shown.size(), Rect{});
    const Rect inner{own.x + _padLeft, own.y + _padTop, std::max(0.0f, own.w - _padLeft - _padRight),
                     std::max(0.0f, own.h - _padTop - _padBottom)};
    const bool horizontal = _axis == Axis::Horizontal;
    const float room = horizontal ? inner.w : inner.h;
    const float breadth = horizontal ? inner.h : inner.w;

    float fixed = shown.empty() ? 0.0f : _spacing * float(shown.size() - 1);
    float flexTotal = 0.0f;
    for (const UiWidget* child : shown) {
        const UiLayout& l = child->Layout();
        if (l.flex > 0.0f) {
            flexTotal += l.flex;
        } else {
            fixed += Along(child->StackSize());
        }
    }
    // Held at zero so that flexing children collapse, rather than get a negative length, when the
    // fixed ones overfill the stack.
    const float left = std::max(0.0f, room - fixed);
    float cursor = 0.0f;
    // Alignment matters only when nothing flexes, since flexing children take up the free room.
    // The difference is not clamped here, so a centred run that is too long overhangs both ends
    // equally.
    if (flexTotal <= 0.0f && _along == Align::Center) {
        cursor = (room - fixed) * 0.5f;
    } else if (flexTotal <= 0.0f && _along == Align::End) {
        cursor = room - fixed;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const UiLayout& l = shown[i]->Layout();
        const Vec2 size = shown[i]->StackSize();
        // With 300 left and flex values 1 and 2, the children get 100 and 200.
        const float length = l.flex > 0.0f ? left * l.flex / flexTotal : Along(size);
        const float thickness = _across == Align::Stretch ? breadth : Across(size);
        float offset = 0.0f;
        if (_across == Align::Center) {
            offset = (breadth - thickness) * 0.5f;
        } else if (_across == Align::End) {
            offset = breadth - thickness;
        }
        _placed[i] = horizontal ? Rect{inner.x + cursor, inner.y + offset, length, thickness}
                                : Rect{inner.x + offset, inner.y + cursor, thickness, length};
        cursor += length + _spacing;
    }
}

bool UiStack::PlaceChild(std::size_t index, UiWidget&, Rect own, Rect& out) {
    // The places are computed at index 0 and reused for the later children, so each layout pass
    // has to start with the first child; otherwise the rest would get places from an earlier pass.
    // An index beyond the stored places also triggers a new computation.
    if (index == 0 || index >= _placed.size()) {
        Arrange(own);
    }
    // An index still out of range gets an empty rectangle.
    out = index < _placed.size() ? _placed[index] : Rect{};
    return true;
}

}  // namespace Engine
