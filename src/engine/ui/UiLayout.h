#pragma once

#include "engine/Math.h"

namespace Engine {

/// Where a widget sits inside its parent, in reference pixels.
///
/// The interface is laid out on a 1080 × 1920 reference screen with the origin at the top-left
/// and y growing downward, as the pointers report it. Anchors and the pivot are fractions of a
/// rectangle: (0, 0) its top-left corner, (1, 1) its bottom-right.
///
/// The anchors pick a region of the parent: equal anchors a point, different anchors a span
/// that stretches with the parent. The widget's size is that span plus `size`; its pivot is put
/// at the anchor region's pivot-weighted point moved by `position`. So a fixed-size button in
/// the top-right corner is `At({1, 0}, {-40, 40}, {200, 200})`, and a full-screen dim is
/// `Stretch()`.
struct UiLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100.0f, 100.0f};
    /// Ignores the parent and covers the whole screen (overlays that dim everything, whatever
    /// they are placed under).
    bool fullScreen = false;
    /// In a `UiStack`: the widget's share of the room its siblings leave along the stack (0: it
    /// keeps its own size).
    float flex = 0.0f;

    /// A fixed-size widget whose pivot (the anchor by default) sits at `position` from the anchor.
    static UiLayout At(Vec2 anchor, Vec2 position, Vec2 size);
    static UiLayout At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot);
    /// Fills the parent, less the given margins.
    static UiLayout Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    static UiLayout FullScreen();
    /// A child of a `UiStack` of this size; `flex` shares out the room left along the stack.
    static UiLayout Sized(Vec2 size, float flex = 0.0f);

    /// The widget's rectangle (origin top-left) for a parent rectangle.
    Rect Resolve(Rect parent) const;
};

/// Common anchor points.
struct UiAnchor {
    static constexpr Vec2 TopLeft{0.0f, 0.0f};
    static constexpr Vec2 Top{0.5f, 0.0f};
    static constexpr Vec2 TopRight{1.0f, 0.0f};
    static constexpr Vec2 Left{0.0f, 0.5f};
    static constexpr Vec2 Center{0.5f, 0.5f};
    static constexpr Vec2 Right{1.0f, 0.5f};
    static constexpr Vec2 BottomLeft{0.0f, 1.0f};
    static constexpr Vec2 Bottom{0.5f, 1.0f};
    static constexpr Vec2 BottomRight{1.0f, 1.0f};
};

/// A scale and a shift: maps a point p to p * scale + offset. Widgets use it to carry their
/// ancestors' scale animations down to their children.
struct UiTransform {
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset{};

    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(Rect r) const;
    /// This transform after `inner` (inner first).
    UiTransform Then(const UiTransform& inner) const;
    /// Scales by `s` about the point `center` (given before this transform applies).
    UiTransform ScaledAbout(Vec2 center, Vec2 s) const;
    UiTransform Shifted(Vec2 d) const;
};

/// The overlap of two rectangles (empty when they do not overlap).
Rect Intersect(Rect a, Rect b);

}  // namespace Engine
