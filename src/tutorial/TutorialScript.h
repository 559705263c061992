#pragma once

#include <vector>

#include "tutorial/TutorialData.h"

namespace Mirewick {

class SO_ID;

/// A tutorial as authored: which tutorial it is and its stages. Each controller plays its own
/// copy, since playing overwrites some of the parts (a tap-anywhere part's highlight, the label
/// that names the town).
struct TutorialScript {
    const SO_ID* TutorialID = nullptr;
    std::vector<TutorialData> Stages;
};

}  // namespace Mirewick
