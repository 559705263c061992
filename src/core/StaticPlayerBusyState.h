#pragma once

#include "engine/Channel.h"

namespace Mirewick::World {

/// Whether the player is in the middle of something: a panel, edit mode, pond drawing or a
/// tutorial. Prompts that arrive unasked wait while any of these holds, and map input is
/// switched off by the same channels.
///
/// Each flag holds the last payload its channel carried; there is no counting of nested panels,
/// so closing one of two open panels already clears `isPanelActive`.
class StaticPlayerBusyState {
public:
    /// Joins the four channels and installs `IsPlayerBusyNow`. Runs once per scene start, right
    /// after the event lists were created; the flags start over as false.
    static void Initialize();

    static inline bool isPanelActive = false;
    static inline bool isEditingModeActive = false;
    static inline bool isLandscapingModeActive = false;
    static inline bool isUnderTutorialState = false;

    /// True while any of the four flags is set.
    static inline Engine::SingleHandler<bool()> IsPlayerBusyNow;
};

}  // namespace Mirewick::World
