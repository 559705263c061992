#pragma once

#include <string>

namespace Mirewick {

/// The identity of a pond variant (its kind of water) and the name the player sees for it. Two
/// identities are the same when their `VariantID` strings are equal.
class SO_PondID {
public:
    SO_PondID() = default;
    SO_PondID(std::string variantID, std::string variantName)
        : VariantID(std::move(variantID)), VariantName(std::move(variantName)) {}

    std::string VariantID;
    std::string VariantName;

    bool CompareID(const SO_PondID& other) const { return VariantID == other.VariantID; }
    bool CompareID(const SO_PondID* other) const { return other != nullptr && VariantID == other->VariantID; }
    bool operator==(const SO_PondID& other) const { return CompareID(other); }
};

}  // namespace Mirewick
