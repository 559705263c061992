#pragma once

#include <string>

namespace Mirewick {

class SO_BuildingID;
class SO_PondID;

/// One authored step of what a tutorial part does when it is passed: the name of an operation
/// offered by the tutorial controller or a scenario (`TutorialActionTable`) and its argument,
/// which the content resolves to the kind the operation takes.
struct TutorialAction {
    /// The operation's name, one of `TutorialActionTable::KnownActions()`.
    std::string Call;
    /// The argument of operations that take a state (open or close, show or hide).
    bool Flag = false;
    /// The argument of operations that take a building variant.
    const SO_BuildingID* Building = nullptr;
    /// The argument of operations that take a pond variant.
    const SO_PondID* Pond = nullptr;
};

}  // namespace Mirewick
