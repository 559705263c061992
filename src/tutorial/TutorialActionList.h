#pragma once

#include <functional>
#include <vector>

#include "tutorial/TutorialAction.h"

namespace Mirewick {

/// What a tutorial part does when it is passed: its authored actions, in order, and then the
/// one follow-up the running stage attaches (going on to the next part).
///
/// The follow-up is a single slot, replaced each time the part is played: a part played twice in
/// one run (a stage started again) still moves its stage on once per pass.
struct TutorialActionList {
    std::vector<TutorialAction> Actions;
    std::function<void()> AfterActions;
};

}  // namespace Mirewick
