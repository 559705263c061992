#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "guests/AnimalGuestRewardBase.h"
#include "guests/GuestBuildingLike.h"
#include "guests/GuestItemLike.h"

/// One animal that may come to a guest centre: what it likes, how long it takes to come and to
/// stay, and what it leaves.
class SO_AnimalGuest {
public:
    std::string ID;
    std::string GuestName;
    Engine::Sprite GuestSprite;
    Engine::Vec3 GuestScale{1.0f, 1.0f, 1.0f};
    std::vector<GuestBuildingLike> FavouriteBuilding;
    std::vector<GuestItemLike> FavouriteItem;
    /// Seconds from being chosen until it arrives.
    float SpawnDelay = 0.0f;
    /// Seconds it stays once arrived.
    float StayDelay = 0.0f;
    /// Drawn from for a claim while it is there.
    std::vector<std::unique_ptr<AnimalGuestRewardBase>> StayRewardList;
    /// Drawn from for a claim after it has left.
    std::vector<std::unique_ptr<AnimalGuestRewardBase>> LeaveRewardList;

    /// The like score of the first building like for `buildingID`, or 0.
    int GetBuildingScore(const std::string& buildingID) const;
    /// The like score of the first item like for `itemID`, or 0.
    int GetItemScore(const std::string& itemID) const;
};
