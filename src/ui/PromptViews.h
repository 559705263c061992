#pragma once

#include "core/Tr.h"
#include "ui/NamingTown.h"
#include "ui/WarningPrompt.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// Builds the two small prompts of the interface in the panels' look, hidden:
///
/// - the warning prompt: `WarningPrompt` (its root) with `WarningBoard`, the notice text, the tick
///   box `_dontShowAgainButton` with its mark `checkMark`, and `_closeButton`;
/// - the town-naming panel: `NamingTownPanel` with `_inputField`, `_confirmButton`,
///   `_closeNamingButton` and the refusal line `NamingRefusalText`.
///
/// The scene assembly adds the sounds and makes the components.
class PromptViews {
public:
    /// The warning is the most urgent prompt: above the panels a player opens.
    static constexpr int WARNING_SORT_ORDER = 40;
    static constexpr int NAMING_SORT_ORDER = 35;
    static constexpr const char* WARNING_TEXT = TrMark(
        "Your town lives on this device only. Removing the game or clearing its data removes the town "
        "with it, frogs and all.");

    PromptViews() = delete;

    static WarningPrompt::References BuildWarningPrompt(Engine::SceneObject& parent);
    static NamingTown::References BuildNamingTown(Engine::SceneObject& parent);
};

}  // namespace Mirewick
