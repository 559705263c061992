#pragma once

#include <vector>

#include "tutorial/TutorialActionTable.h"
#include "tutorial/TutorialData.h"

namespace Mirewick {

class SO_ID;

/// A tutorial as authored: which tutorial it is, the scenario whose operations its parts call,
/// and its stages. Each controller plays its own
/// copy, since playing overwrites some of the parts (a tap-anywhere part's highlight, the label
/// that names the town).
struct TutorialScript {
    const SO_ID* TutorialID = nullptr;
    TutorialActionTable::Scenario Scenario = TutorialActionTable::Scenario::Any;
    std::vector<TutorialData> Stages;
};

}  // namespace Mirewick
