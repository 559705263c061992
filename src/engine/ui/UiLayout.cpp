/*
 * Turns anchors, pivots and margins into rectangles, and composes the scale-and-shift transforms
 * that are applied to them.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

UiLayout UiLayout::At(Vec2 anchor, Vec2 position, Vec2 size) {
    return At(anchor, position, size, anchor);
}

UiLayout UiLayout::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    UiLayout l;
    l.anchorMin = anchor;
    l.anchorMax = anchor;
    l.pivot = pivot;
    l.position = position;
    l.size = size;
    return l;
}

UiLayout UiLayout::Stretch(float left, float top, float right, float bottom) {
    UiLayout l;
    l.anchorMin = {0.0f, 0.0f};
    l.anchorMax = {1.0f, 1.0f};
    l.pivot = {0.0f, 0.0f};
    l.position = {left, top};
    // Resolve adds the size to the anchor span, so margins count as negative: left 10 and right 30
    // in a parent 1000 wide give a width of 960 starting at 10.
    l.size = {-(left + right), -(top + bottom)};
    return l;
}

UiLayout UiLayout::FullScreen() {
    UiLayout l = Stretch();
    // Resolve does not read this flag; its caller has to act on it.
    l.fullScreen = true;
    return l;
}

UiLayout UiLayout::Sized(Vec2 size, float flex) {
    UiLayout l;
    l.size = size;
    l.flex = flex;
    return l;
}

Rect UiLayout::Resolve(Rect parent) const {
    const float w = (anchorMax.x - anchorMin.x) * parent.w + size.x;
    const float h = (anchorMax.y - anchorMin.y) * parent.h + size.y;
    const float ax = parent.x + Lerp(anchorMin.x, anchorMax.x, pivot.x) * parent.w;
    const float ay = parent.y + Lerp(anchorMin.y, anchorMax.y, pivot.y) * parent.h;
    // At({1, 0}, {-40, 40}, {200, 200}) in a parent 1080 wide at the origin gives x = 1080 - 40 -
    // 200 = 840 and y = 40.
    return {ax + position.x - pivot.x * w, ay + position.y - pivot.y * h, w, h};
}

Rect UiTransform::Apply(Rect r) const {
    const Vec2 a = Apply(Vec2{r.x, r.y});
    const Vec2 b = Apply(Vec2{r.x + r.w, r.y + r.h});
    // A negative scale swaps the corners, hence min and abs.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiTransform UiTransform::Then(const UiTransform& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y},
            {scale.x * inner.offset.x + offset.x, scale.y * inner.offset.y + offset.y}};
}

UiTransform UiTransform::ScaledAbout(Vec2 center, Vec2 s) const {
    // p -> (p - c) * s + c, then this.
    UiTransform inner{s, {center.x - center.x * s.x, center.y - center.y * s.y}};
    return Then(inner);
}

UiTransform UiTransform::Shifted(Vec2 d) const {
    // The shift comes before this transform, so under a scale of 2 a shift of 10 moves things by
    // 20.
    return Then(UiTransform{{1.0f, 1.0f}, d});
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch along an edge count as not overlapping.
    if (x1 <= x0 || y1 <= y0) {
        return {x0, y0, 0.0f, 0.0f};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Engine
