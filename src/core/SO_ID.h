#pragma once

#include <string>

namespace Mirewick {

/// An authored identity: a sound, a tutorial, a building variant… Two identities are the same
/// when their `ID` strings are equal, whichever record carries them.
class SO_ID {
public:
    SO_ID() = default;
    explicit SO_ID(std::string id) : ID(std::move(id)) {}
    virtual ~SO_ID() = default;
    SO_ID(const SO_ID&) = default;
    SO_ID& operator=(const SO_ID&) = default;

    std::string ID;

    bool CompareID(const SO_ID& other) const { return ID == other.ID; }
    /// False for a missing identity.
    bool CompareID(const SO_ID* other) const { return other != nullptr && ID == other->ID; }

    bool operator==(const SO_ID& other) const { return CompareID(other); }
};

}  // namespace Mirewick
