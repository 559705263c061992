#pragma once

#include <string>

/// The kind of a milestone requirement as progress events name it: the frog manager reports
/// every change of the population with the frog-count type's `ID`, and keys its lifetime frog
/// counter by `RequirementName`.
class SO_MilestoneRequirementType {
public:
    std::string ID;
    std::string RequirementName;
};
