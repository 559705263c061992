#pragma once

#include "tutorial/TutorialActionList.h"
#include "tutorial/TutorialHighlightButton.h"
#include "tutorial/TutorialLabel.h"

namespace Mirewick {

/// One step of a tutorial stage: what it says, what it points at, how it is passed and what
/// passing it does.
struct TutorialPartData {
    enum class Trigger_Action_State {
        /// The label and the highlight show; the part passes when the highlight is tapped.
        TriggerOnInput = 0,
        /// Neither label nor highlight; the part passes at once.
        TriggerDirrect = 1,
        /// The highlight covers the whole screen over a dark blocker: a tap anywhere passes.
        ClickAnyWhere = 2,
    };

    Mirewick::TutorialLabel TutorialLabel;
    TutorialHighlightButton HighlightButtonData;
    TutorialActionList TutorialActions;
    Trigger_Action_State TriggerState = Trigger_Action_State::TriggerOnInput;
};

}  // namespace Mirewick
