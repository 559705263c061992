#pragma once

#include "tutorial/TutorialController.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// Builds the tutorial overlay that every tutorial controller plays on: the town dimmed by a
/// blocker with a hole cut around the highlighted control, a glowing frame in the hole with a
/// hand tapping at it, and a wooden speech label with the speaker's portrait, above or below.
///
/// Stable names: `TutorialOverlay` (the root), `_background`, `_highlightHole`, `_blocker`,
/// `_highlightButton`, `_tutorialHand`, `_labelTransform`, `_labelSpeaker`, `_labelText`,
/// `_labelTapHint`.
class TutorialOverlayView {
public:
    /// Over every panel and prompt the tutorial points into, under the dialogue box.
    static constexpr int SORT_ORDER = 50;

    TutorialOverlayView() = delete;

    /// The overlay under `parent`, hidden. While the highlight shows, the back key does nothing:
    /// a panel the tutorial opened cannot be closed behind its back.
    static TutorialController::Overlay Build(Engine::SceneObject& parent);
};

}  // namespace Mirewick
