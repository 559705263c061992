#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class UiSystem;
class UiWidget;

/// Looks at a laid-out widget tree the way a player would and reports what would read badly:
///   - two sibling widgets that overlap, unless one of them is meant to (`OverlapsSiblings`);
///   - text that does not fit its box at the size it is drawn at (shrinking included);
///   - a widget that reaches past its parent, unless it is meant to (`OverhangsParent`) or its
///     parent clips it (a scroll list);
///   - an interactive widget that is not wholly on screen.
///
/// Only what shows counts: hidden widgets are skipped, and a group that paints nothing itself
/// takes the room of what it holds. Rectangles are those of the last layout, so the tree should
/// be at rest (no panel halfway through its opening animation). Sizes are reference pixels; a
/// pixel of slack absorbs rounding.
class UiLayoutCheck {
public:
    static constexpr float SLACK = 1.0f;

    struct Problem {
        enum class Kind { Overlap, TextOverflow, OutsideParent, OffScreen };
        Kind kind = Kind::Overlap;
        /// Paths of the widgets from the checked root ("ShopBoard/ShopTitle"); the second is
        /// empty but for overlaps.
        std::string first;
        std::string second;
        /// One line saying what is wrong, naming the widgets.
        std::string text;
    };

    explicit UiLayoutCheck(UiSystem& system) : _system(system) {}

    /// Lays the interface out and checks the tree under `root` (included).
    std::vector<Problem> Check(UiWidget& root);

    /// Whether any widget under `root` (included) is scaled by an animation right now.
    static bool IsAnimating(const UiWidget& root);
    /// What a widget shows on screen: its rectangle when it paints or takes presses, and what its
    /// shown children show (within it, when it clips them). Overlaps are looked for between these
    /// pieces, so that two groups side by side do not overlap where neither holds anything, and
    /// a caption hanging below its button still meets the one beside it.
    struct Piece {
        Rect rect;
        /// Under a widget meant to reach past its parent: left out of the containment checks.
        bool loose = false;
    };
    static std::vector<Piece> Pieces(const UiWidget& widget);
    /// The rectangle around a widget's pieces but the loose ones (empty when nothing shows).
    static Rect Footprint(const UiWidget& widget);

private:
    void Visit(UiWidget& w, const std::string& path, const Rect* clip, std::vector<Problem>& out);

    UiSystem& _system;
};

}  // namespace Engine
