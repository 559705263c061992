#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Mirewick {

class AssemblyRegistry;

/// The parts of a headless run's exit summary that the long-term goals add: the milestones
/// reached, each guest centre's guest and mat, and the lifetime event counters.
class GoalsSummary {
public:
    GoalsSummary() = delete;

    /// Adds the fields to `summary` from what the assemblies provided; a part that was not
    /// assembled reports nothing reached and no guests.
    static void Add(nlohmann::json& summary, const AssemblyRegistry& assembled);
};

}  // namespace Mirewick
