#pragma once

#include <string>

/// The frog-count milestone requirement as the frog manager sees it: `ID` names the milestone
/// requirement refreshed whenever the population changes, `RequirementName` the lifetime counter
/// of frogs that came to the town.
struct FrogCountEvent {
    std::string ID;
    std::string RequirementName;
};
