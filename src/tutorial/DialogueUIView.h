#pragma once

#include "tutorial/DialogueUI.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// Builds the dialogue box: the whole screen takes the taps, the town faintly dimmed behind a
/// wooden text box along the bottom with the speaker standing on its top edge, at the left, in
/// the middle or at the right.
///
/// `Build` fills the widget references of a `DialogueUI::References`; the scene assembly adds the
/// sounds and makes the component. Stable names: `DialogueBox` (the whole box, which takes the
/// taps), `_speakerSprite`, `_dialogueText`.
class DialogueUIView {
public:
    /// Above the panels: a conversation speaks over whatever is open.
    static constexpr int SORT_ORDER = 60;

    DialogueUIView() = delete;

    /// The box under `parent`, hidden.
    static DialogueUI::References Build(Engine::SceneObject& parent);
};

}  // namespace Mirewick
