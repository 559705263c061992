#pragma once

#include <string>

/// An authored label of a guest reward; the guest logic does not read it.
class SO_AnimalGuestRewardType {
public:
    std::string RewardID;
    std::string RewardName;
};
