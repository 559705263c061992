#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "guests/BuildingGuestCenter.h"
#include "guests/SO_AnimalGuest.h"
#include "guests/SO_AnimalGuestRewardType.h"
#include "persistence/SO_CurrencyType.h"

namespace Mirewick {

class ContentNode;
class SO_BuildingID;
class SO_ID;

/// "guests.json": the animal guests, what they like and leave, and the guest centre's display.
///
///     { "GuestCenterBuilding": "GuestCenter", "MatSlots": 4,
///       "GuestStayTutorial": "Guest", "GuestLeaveTutorial": "Guest",
///       "PicnicMat": "guests/picnic_mat.svg", "RewardSprite": "guests/gift.svg",
///       "RewardMark": "guests/reward_mark.svg",
///       "RewardTypes": [ { "RewardID": "Guest_Reward_Item", "RewardName": "Item" } ],
///       "Currencies": [ { "CurrencyType": "Pebbles", "CurrencyImage": "ui/pebble.svg" } ],
///       "Sounds": { "_sfxOnOpenUI": "…", … },
///       "Guests": [ { "ID": "Hedgehog", "GuestName": "Hazel", "GuestSprite": "guests/Hedgehog.svg",
///                     "GuestScale": [1, 1, 1], "SpawnDelay": 60, "StayDelay": 300,
///                     "FavouriteBuilding": [ { "Building": "Cafe", "LikeScore": 20 } ],
///                     "FavouriteItem": [ { "Item": "Berry", "LikeScore": 15 } ],
///                     "StayRewardList": [ { "Type": "SO_AnimalGuestRewardItem", "RewardID": "…",
///                         "RewardType": "…", "ChancePercentage": 60, "RewardItemData": "Honey",
///                         "RewardAmount": 2 },
///                       { "Type": "SO_AnimalGuestRewardPebble", "RewardID": "…", "RewardType": "…",
///                         "ChancePercentage": 40, "Currency": "Pebbles", "MinAmount": 200,
///                         "MaxAmount": 400 } ],
///                     "LeaveRewardList": [ … ] } ] }
///
/// Guest pictures are 128 × 128 (one cell). Delays are seconds, at least 0; like scores and
/// amounts whole numbers, chances above 0; each reward list holds at least one entry, so a claim
/// always pays something. A guest that no building and no mat of `MatSlots` items could ever
/// bring (its best score at most 30) is reported.
class GuestsContentSection : public ContentSection {
public:
    static constexpr const char* ITEM_REWARD_KIND = "SO_AnimalGuestRewardItem";
    static constexpr const char* PEBBLE_REWARD_KIND = "SO_AnimalGuestRewardPebble";
    static constexpr int MAX_MAT_SLOTS = 8;

    std::string FileName() const override { return "guests.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    std::vector<const SO_AnimalGuest*> Guests() const;
    const SO_BuildingID* GuestCenterBuilding() const { return _guestCenterBuilding; }
    int MatSlots() const { return _matSlots; }
    const BuildingGuestCenter::Look& CenterLook() const { return _look; }

    const SO_ID* Sound(const std::string& field) const;

private:
    std::unique_ptr<AnimalGuestRewardBase> ReadReward(const ContentNode& entry, ContentLoadContext& context);
    const SO_ID* Tutorial(const ContentNode& root, const std::string& key, ContentLoadContext& context) const;

    std::vector<std::unique_ptr<SO_AnimalGuest>> _guests;
    std::vector<std::unique_ptr<SO_AnimalGuestRewardType>> _rewardTypes;
    std::vector<std::unique_ptr<SO_CurrencyType>> _currencies;
    std::vector<std::pair<std::string, const SO_ID*>> _sounds;
    const SO_BuildingID* _guestCenterBuilding = nullptr;
    int _matSlots = 4;
    BuildingGuestCenter::Look _look;
};

}  // namespace Mirewick
