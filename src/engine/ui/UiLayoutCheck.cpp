/*
 * Walks a widget tree after layout and reports text that overflows its box, press areas partly off
 * screen, children that reach past their parent and siblings that overlap. Check lays out the
 * interface and starts Visit at the root; Visit tests one widget and its direct children, then
 * recurses with the path and the clip rectangle that apply below. What a child occupies is judged
 * by its pieces, the rectangles in its subtree that paint, take presses or clip, so plain grouping
 * widgets do not count by their own size. Hidden widgets are left out with everything under them.
 */
#include "engine/ui/UiLayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

namespace {

bool IsEmpty(Rect r) {
    return r.w <= 0.0f || r.h <= 0.0f;
}

Rect Union(Rect a, Rect b) {
    // An empty rectangle is skipped rather than merged, so a running union can start from an empty
    // one at the origin without being pulled towards (0, 0).
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w);
    const float y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

/// How far `inner` reaches past `outer` on each side (left, top, right, bottom; 0 when inside).
struct Reach {
    float left, top, right, bottom;
    bool Any(float slack) const { return left > slack || top > slack || right > slack || bottom > slack; }
};

// For x from -5 to 110 against an outer span of 0 to 100, left is 5 and right is 10.
Reach ReachPast(Rect inner, Rect outer) {
    return {std::max(0.0f, outer.x - inner.x), std::max(0.0f, outer.y - inner.y),
            std::max(0.0f, inner.x + inner.w - (outer.x + outer.w)),
            std::max(0.0f, inner.y + inner.h - (outer.y + outer.h))};
}

std::string Describe(Rect r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f×%.0f at (%.0f, %.0f)", r.w, r.h, r.x, r.y);
    return buf;
}

std::string Sides(const Reach& r) {
    std::string out;
    auto add = [&](float v, const char* side) {
        // Sides within the slack are left out, so a message names just those that count as a
        // problem.
        if (v > UiLayoutCheck::SLACK) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%s%.0f %s", out.empty() ? "" : ", ", v, side);
            out += buf;
        }
    };
    add(r.left, "left");
    add(r.top, "top");
    add(r.right, "right");
    add(r.bottom, "bottom");
    return out;
}

bool Scaled(Vec3 s) {
    // Depth is ignored, and the tolerance keeps float rounding at the end of an animation from
    // counting as a scale.
    return std::abs(s.x - 1.0f) > 1e-3f || std::abs(s.y - 1.0f) > 1e-3f;
}

/// `loose`: the piece lies under a widget meant to reach past its parent, so it does not count
/// against the parents above it.
void CollectPieces(const UiWidget& w, bool loose, std::vector<UiLayoutCheck::Piece>& out) {
    if (!w.IsVisible()) {
        return;
    }
    if (w.PaintsSelf() || w.TakesPresses() || w.ClipsChildren()) {
        if (!IsEmpty(w.ReferenceRect())) {
            out.push_back({w.ReferenceRect(), loose});
        }
    }
    // What a clipping widget holds shows only inside it.
    if (w.ClipsChildren()) {
        return;
    }
    for (const UiWidget* child : w.ChildWidgets()) {
        // Looseness is inherited: once a widget overhangs its parent, its whole subtree stays
        // loose for the ancestors being measured.
        CollectPieces(*child, loose || child->OverhangsParent(), out);
    }
}

/// The rectangle the pieces cover, leaving out the loose ones.
Rect RoomOf(const std::vector<UiLayoutCheck::Piece>& pieces) {
    Rect room{};
    for (const UiLayoutCheck::Piece& piece : pieces) {
        if (!piece.loose) {
            room = Union(room, piece.rect);
        }
    }
    return room;
}

}  // namespace

std::vector<UiLayoutCheck::Piece> UiLayoutCheck::Pieces(const UiWidget& w) {
    std::vector<Piece> out;
    // The starting widget is never loose itself; Visit checks OverhangsParent for that before it
    // compares a child with its parent.
    CollectPieces(w, false, out);
    return out;
}

Rect UiLayoutCheck::Footprint(const UiWidget& w) {
    return RoomOf(Pieces(w));
}

bool UiLayoutCheck::IsAnimating(const UiWidget& root) {
    if (!root.IsVisible()) {
        return false;
    }
    if (Scaled(root.Object().LocalScale())) {
        return true;
    }
    for (const UiWidget* child : root.ChildWidgets()) {
        if (IsAnimating(*child)) {
            return true;
        }
    }
    return false;
}

std::vector<UiLayoutCheck::Problem> UiLayoutCheck::Check(UiWidget& root) {
    // Comes first so that Visit reads rectangles that match the widgets' current state.
    _system.Layout();
    std::vector<Problem> out;
    Visit(root, root.WidgetName(), nullptr, out);
    return out;
}

void UiLayoutCheck::Visit(UiWidget& w, const std::string& path, const Rect* clip, std::vector<Problem>& out) {
    if (!w.IsVisible()) {
        return;
    }
    const Rect rect = w.ReferenceRect();

    if (auto* text = dynamic_cast<UiText*>(&w); text && !text->Text().empty()) {
        const Vec2 need = text->ContentSize();
        const Vec2 box = text->TextBoxSize();
        if (need.x > box.x + SLACK || need.y > box.y + SLACK) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "needs %.0f×%.0f (%zu line%s at size %.0f) in a box of %.0f×%.0f",
                          need.x, need.y, text->Lines().size(), text->Lines().size() == 1 ? "" : "s",
                          text->FittedFontSize(), box.x, box.y);
            out.push_back({Problem::Kind::TextOverflow,
                           path,
                           {},
                           path + ": the text \"" + text->Text() + "\" overflows its box: " + buf});
        }
    }

    if (w.TakesPresses()) {
        Rect hit = w.HitRect();
        // Only the part that shows through the clipping ancestors matters. A button scrolled
        // wholly out of its list ends up with an empty rectangle and is not reported below.
        if (clip) {
            hit = Intersect(hit, *clip);
        }
        const Vec2 canvas = _system.CanvasSize();
        const Reach past = ReachPast(hit, {0.0f, 0.0f, canvas.x, canvas.y});
        if (!IsEmpty(hit) && past.Any(SLACK)) {
            out.push_back({Problem::Kind::OffScreen,
                           path,
                           {},
                           path + ": can be pressed but lies partly off screen (" + Sides(past) +
                               "): " + Describe(hit)});
        }
    }

    // The three lists below run parallel to the children: index i means the same child in each, so
    // none may skip an entry.
    const std::vector<UiWidget*> children = w.ChildWidgets();
    std::vector<std::vector<Piece>> pieces;
    std::vector<Rect> rooms;
    std::vector<std::string> paths;
    for (UiWidget* child : children) {
        pieces.push_back(Pieces(*child));
        rooms.push_back(RoomOf(pieces.back()));
        paths.push_back(path + "/" + child->WidgetName());
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A clipping parent cuts off whatever reaches past it, so its children may do so freely.
        if (IsEmpty(rooms[i]) || w.ClipsChildren() || children[i]->OverhangsParent()) {
            continue;
        }
        const Reach past = ReachPast(rooms[i], rect);
        if (past.Any(SLACK)) {
            out.push_back({Problem::Kind::OutsideParent, paths[i], path,
                           paths[i] + " reaches past its parent (" + Sides(past) +
                               "): " + Describe(rooms[i]) + " in " + Describe(rect)});
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (pieces[i].empty() || children[i]->OverlapsSiblings()) {
            continue;
        }
        // Starting at i + 1 compares each pair once and never a child with itself.
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            if (pieces[j].empty() || children[j]->OverlapsSiblings()) {
                continue;
            }
            Rect both{};
            // Compared piece by piece, as the covering rectangle may include gaps: pieces of 10×10
            // at (0, 0) and (90, 90) cover 100×100 together, yet a sibling of 20×20 at (40, 40)
            // touches neither. Loose pieces count here too, since they can still lie over a
            // sibling.
            for (const Piece& a : pieces[i]) {
                for (const Piece& b : pieces[j]) {
                    const Rect piece = Intersect(a.rect, b.rect);
                    if (piece.w > SLACK && piece.h > SLACK) {
                        // The region reported covers all overlapping spots, so it can be larger
                        // than the overlap itself.
                        both = Union(both, piece);
                    }
                }
            }
            if (!IsEmpty(both)) {
                out.push_back({Problem::Kind::Overlap, paths[i], paths[j],
                               paths[i] + " and " + paths[j] + " overlap: " + Describe(both)});
            }
        }
    }

    // Declared outside the branch because clip may point to it until the recursion below is done.
    Rect inner{};
    if (w.ClipsChildren()) {
        // Nested clips narrow each other: 0 to 100 inside 50 to 200 leaves 50 to 100. This comes
        // after the widget's own press check, so its own rectangle limits just its descendants.
        inner = clip ? Intersect(*clip, rect) : rect;
        clip = &inner;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Visit(*children[i], paths[i], clip, out);
    }
}

}  // namespace Engine
