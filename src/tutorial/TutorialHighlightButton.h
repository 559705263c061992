#pragma once

#include <string>

#include "engine/Math.h"

namespace Mirewick {

/// Where a tutorial part's highlight frame stands: over a control of the interface, found by its
/// stable name, or at an authored place on the screen.
struct TutorialHighlightButton {
    /// The control's widget name; empty when the highlight stands at `HighlightPosition`. While
    /// the control is not on screen (a panel still opening) the highlight waits for it.
    std::string TargetTransform;
    /// Reference pixels from the middle of the screen, used without a target.
    Engine::Vec2 HighlightPosition{};
    /// Reference pixels; (0, 0) with a target takes the control's own size with a margin.
    Engine::Vec2 HighlightSize{};
};

}  // namespace Mirewick
