#pragma once

#include <string>

/// How much a guest likes one thing the town offers (a building standing, an item on the mat).
class BaseGuestLike {
public:
    virtual ~BaseGuestLike() = default;

    int LikeScore = 0;
    /// The building variant ID or item ID liked.
    virtual std::string GetID() const = 0;
};
