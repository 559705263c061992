/*
 * Reads the frogs' settings over built-in values. The constructor fills both structs from
 * FrogsAssembly, and Load replaces them field by field, passing the current value as the fallback,
 * so a number that is absent or out of range leaves the old one in place. Ranged and ReadBoundary
 * report bad values on the node and return the fallback, so loading carries on.
 */
#include "frogs/FrogsContentSection.h"

#include <string>

#include "core/ContentNode.h"
#include "frogs/FrogsAssembly.h"

namespace Mirewick {

namespace {

/// A number of the object in (min, max] (or [min, max] when `minIncluded`), else the fallback
/// after reporting it.
float Ranged(const ContentNode& node, const char* key, float fallback, double min, double max,
             bool minIncluded) {
    const double value = node.Number(key, fallback);
    // Zero is accepted for JumpHeight, whose minimum is included, but a JumpDuration of 0 is
    // reported and the fallback, 0.45 by default, is used.
    const bool aboveMin = minIncluded ? value >= min : value > min;
    if (!aboveMin || value > max) {
        node.Field(key).Error(std::string(key) + " must lie " + (minIncluded ? "from " : "above ") +
                              std::to_string(min) + " to " + std::to_string(max));
        return fallback;
    }
    return float(value);
}

PondBoundary ReadBoundary(const ContentNode& parent, const char* key, PondBoundary fallback) {
    if (!parent.Has(key)) {
        return fallback;
    }
    ContentNode node = parent.Field(key);
    if (!node.ExpectObject()) {
        return fallback;
    }
    PondBoundary b;
    b.MinX = float(node.Number("MinX", fallback.MinX));
    b.MaxX = float(node.Number("MaxX", fallback.MaxX));
    b.MinY = float(node.Number("MinY", fallback.MinY));
    b.MaxY = float(node.Number("MaxY", fallback.MaxY));
    node.RejectUnknownFields();
    // Checked after the fallbacks are merged in: a MinX of 7 given alone, against a fallback MaxX
    // of 6, rejects the whole rectangle. Equal bounds pass.
    if (b.MinX > b.MaxX || b.MinY > b.MaxY) {
        node.Error("the rectangle's minimum lies past its maximum");
        return fallback;
    }
    return b;
}

}  // namespace

FrogsContentSection::FrogsContentSection()
    : _frog(FrogsAssembly::DefaultFrog()),
      _frogCount{FrogsAssembly::FROG_COUNT_REQUIREMENT_ID, FrogsAssembly::FROG_COUNT_EVENT_NAME} {}

void FrogsContentSection::Load(const ContentNode& root, ContentLoadContext& /*context*/) {
    if (root.Has("Frog")) {
        ContentNode frog = root.Field("Frog");
        if (frog.ExpectObject()) {
            _frog.jumpHeight = Ranged(frog, "JumpHeight", _frog.jumpHeight, 0.0, MAX_JUMP_HEIGHT, true);
            _frog.jumpDuration =
                Ranged(frog, "JumpDuration", _frog.jumpDuration, 0.0, MAX_JUMP_DURATION, false);
            _frog.swimSpeed = Ranged(frog, "SwimSpeed", _frog.swimSpeed, 0.0, MAX_SWIM_SPEED, false);
            _frog.isFreeMove = frog.Bool("IsFreeMove", _frog.isFreeMove);
            _frog.outterBoundary = ReadBoundary(frog, "OutterBoundary", _frog.outterBoundary);
            _frog.innerBoundary = ReadBoundary(frog, "InnerBoundary", _frog.innerBoundary);
            // Comes after every field of the object has been asked for, as the call is given no
            // list of known names.
            frog.RejectUnknownFields();
        }
    }
    if (root.Has("FrogCountRequirement")) {
        ContentNode requirement = root.Field("FrogCountRequirement");
        if (requirement.ExpectObject()) {
            _frogCount.ID = requirement.String("ID", _frogCount.ID);
            _frogCount.RequirementName = requirement.String("RequirementName", _frogCount.RequirementName);
            requirement.RejectUnknownFields();
        }
    }
    root.RejectUnknownFields();
}

}  // namespace Mirewick
