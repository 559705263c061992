#pragma once

#include "core/ContentSection.h"
#include "frogs/Frog.h"
#include "frogs/FrogCountEvent.h"

namespace Mirewick {

/// "frogs.json" (optional): how frogs hop and swim, and the frog-count milestone requirement the
/// population reports to.
///
///     { "Frog": { "JumpHeight": 0.35, "JumpDuration": 0.45, "SwimSpeed": 0.8, "IsFreeMove": true,
///                 "OutterBoundary": { "MinX": -6, "MaxX": 6, "MinY": -6, "MaxY": 6 },
///                 "InnerBoundary": { "MinX": -2, "MaxX": 2, "MinY": -2, "MaxY": 2 } },
///       "FrogCountRequirement": { "ID": "Requirement_FrogCount", "RequirementName": "…" } }
///
/// Every field is optional; a missing one keeps the game's own value. Heights and speeds are in
/// world units (one cell is one unit), durations in seconds.
class FrogsContentSection : public ContentSection {
public:
    static constexpr double MAX_JUMP_HEIGHT = 2.0;
    static constexpr double MAX_JUMP_DURATION = 5.0;
    static constexpr double MAX_SWIM_SPEED = 20.0;

    /// The game's own values until the file says otherwise.
    FrogsContentSection();

    std::string FileName() const override { return "frogs.json"; }
    bool IsRequired() const override { return false; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    const Frog::Authored& FrogFeel() const { return _frog; }
    const FrogCountEvent& FrogCount() const { return _frogCount; }

private:
    Frog::Authored _frog;
    FrogCountEvent _frogCount;
};

}  // namespace Mirewick
