#pragma once

#include "ui/NamingTown.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// Builds the town-naming panel: a wooden board over the dimmed town with the name field, a
/// dice button that suggests a name, the confirm button and a close button.
///
/// Stable names: `NamingTownPanel`, `_townNameInputField`, `_suggestTownNameButton`,
/// `_confirmTownNameButton`, `_closeNamingTownButton`.
class NamingTownView {
public:
    /// Above the info panel the town hall opens it from.
    static constexpr int SORT_ORDER = 45;

    NamingTownView() = delete;

    /// The panel under `parent` (hidden), with a few names to suggest; the sound is the scene
    /// assembly's.
    static NamingTown::Authored Build(Engine::SceneObject& parent);
};

}  // namespace Mirewick
