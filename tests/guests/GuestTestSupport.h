/*
 * Builds the state that guest tests share and connects it to the game's static access points.
 * SetUp prepares the store, creates the items and the backpack, then installs lookups that read
 * this fixture's own members, so a test changes the world by changing those members. AddGuest
 * needs the items and therefore has to follow SetUp. The objects are owned through unique_ptr,
 * while plain pointer lists such as itemList and guestList refer to them. TearDown releases the
 * static side before the store fixture ends.
 */
#pragma once

// A small guest world for the guest tests: a few items in a backpack, buildings standing in town,
// guests with likes and rewards, a clock the test moves, and the save store in a fresh folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/DateTime.h"
#include "guests/SO_AnimalGuest.h"
#include "guests/SO_AnimalGuestRewardItem.h"
#include "guests/SO_AnimalGuestRewardPebble.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_CurrencyType.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticPlayerBackpack.h"
#include "world/SO_BuildingID.h"

namespace Mirewick::GuestTestSupport {

// A fixed moment, so that times in the tests are plain offsets from it and do not depend on the
// day they run.
inline Engine::DateTime Start() {
    return *Engine::DateTime::FromParts(2026, 12, 24, 10, 0, 0);
}

class GuestWorld : public SaveTestSupport::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        StaticEventsManager::Initialize();
        for (const char* id : {"Berry", "Bread", "Honey", "Fish"}) {
            auto item = std::make_unique<SO_PlayerItemData>();
            item->Item_ID = id;
            item->ItemIcon = std::string("items/") + id + ".svg";
            item->ItemWorldSprite = item->ItemIcon;
            // The plain pointer is taken before the move below empties the local one. It stays
            // valid as items grows, because the vector moves the unique_ptrs and not the objects
            // they own.
            itemList.push_back(item.get());
            items.push_back(std::move(item));
        }
        backpack = std::make_shared<World::PlayerBackpackData>(itemList);
        World::StaticPlayerBackpack::InitializeData(backpack);
        World::StaticPlayerBackpack::GetSOPlayerItemData =
            [this](const std::string& id) -> const SO_PlayerItemData* { return Item(id); };
        World::StaticPlayerBackpack::GetPlayerItemsInBackpack =
            [this]() -> const std::vector<PlayerItemTransmissionData>& { return backpack->ItemsData(); };
        World::StaticPlayerBackpack::GetPlayerItemByID =
            [this](const std::string& id) -> const PlayerItemTransmissionData* { return Line(id); };
        // Reads town at each call, so a test may fill or change it after SetUp.
        World::PlayerDataEvents::GetDataPlayerBuildingInWorld = [this] { return town; };
        wallet.PlayerPebbles = 1000;
        wallet.PlayerShinyPebbles = 0;
        PlayerWallet::Initialize(wallet);
        pebbles.CurrencyType = PaymentCurrency::Currency_ID::Pebbles;
        pebbles.CurrencyImage = Engine::Sprite("ui/pebble.svg", {96, 96});
    }
    void TearDown() override {
        PlayerWallet::Release(wallet);
        World::StaticPlayerBackpack::Release();
        // This hook captures the fixture and would outlive it if it were left set.
        World::PlayerDataEvents::GetDataPlayerBuildingInWorld = nullptr;
        StoreFixture::TearDown();
    }

    // Gives null for an ID that SetUp did not create; a like or reward built from such an ID would
    // carry that null.
    const SO_PlayerItemData* Item(const std::string& id) const {
        for (const SO_PlayerItemData* item : itemList) {
            if (item->Item_ID == id) {
                return item;
            }
        }
        return nullptr;
    }
    /// The backpack's line of an item; null when it has none.
    const PlayerItemTransmissionData* Line(const std::string& id) const {
        // The result points into the backpack's own list, so look it up again after the backpack
        // changes.
        for (const PlayerItemTransmissionData& line : backpack->ItemsData()) {
            if (line.ItemData->Item_ID == id) {
                return &line;
            }
        }
        return nullptr;
    }
    // Tells an item with no line (-1) from one whose line has run down to 0.
    int Held(const std::string& id) const {
        const PlayerItemTransmissionData* line = Line(id);
        return line ? line->Amount : -1;
    }
    void Give(const std::string& id, int amount) {
        // Despite its name this call does add the amount; the result is not checked here.
        World::StaticPlayerBackpack::IsValidIncrease({Item(id), amount});
    }

    /// A guest with building and item likes, and one reward in each list.
    SO_AnimalGuest& AddGuest(const std::string& id, std::vector<std::pair<std::string, int>> buildingLikes,
                             std::vector<std::pair<std::string, int>> itemLikes, float spawn = 60,
                             float stay = 300) {
        auto guest = std::make_unique<SO_AnimalGuest>();
        guest->ID = id;
        guest->GuestSprite = Engine::Sprite("guests/" + id + ".svg", {128, 128});
        guest->SpawnDelay = spawn;
        guest->StayDelay = stay;
        for (auto& [building, score] : buildingLikes) {
            // Each like makes its own SO_BuildingID, so two guests who like "Cafe" hold different
            // objects with the same ID text.
            buildingIDs.push_back(std::make_unique<SO_BuildingID>(building, building));
            GuestBuildingLike like;
            like.Building = buildingIDs.back().get();
            like.LikeScore = score;
            guest->FavouriteBuilding.push_back(like);
        }
        for (auto& [item, score] : itemLikes) {
            GuestItemLike like;
            like.Item = Item(item);
            like.LikeScore = score;
            guest->FavouriteItem.push_back(like);
        }
        auto stayReward = std::make_unique<SO_AnimalGuestRewardItem>();
        stayReward->RewardID = id + "_Stay";
        // At 100 percent the reward does not hang on the draw. The stay pays 2 Honey and the leave
        // pays pebbles, so a test can tell from backpack and wallet which one was given.
        stayReward->ChancePercentage = 100;
        stayReward->RewardItemData = Item("Honey");
        stayReward->RewardAmount = 2;
        guest->StayRewardList.push_back(std::move(stayReward));
        auto leaveReward = std::make_unique<SO_AnimalGuestRewardPebble>();
        leaveReward->RewardID = id + "_Leave";
        leaveReward->ChancePercentage = 100;
        leaveReward->Type = &pebbles;
        // Equal bounds fix the amount at 50, whatever is drawn.
        leaveReward->MinAmount = 50;
        leaveReward->MaxAmount = 50;
        guest->LeaveRewardList.push_back(std::move(leaveReward));
        guestList.push_back(guest.get());
        guests.push_back(std::move(guest));
        // The reference stays good when more guests are added, since each guest has its own
        // allocation.
        return *guests.back();
    }

    std::vector<std::unique_ptr<SO_PlayerItemData>> items;
    std::vector<const SO_PlayerItemData*> itemList;
    std::shared_ptr<World::PlayerBackpackData> backpack;
    std::vector<DataPlayerBuildingRuntimeData> town;
    PlayerCurrencyData wallet;
    // Leave rewards point at this object. It is declared before guests, so it is destroyed after
    // them.
    SO_CurrencyType pebbles;
    std::vector<std::unique_ptr<SO_BuildingID>> buildingIDs;
    std::vector<std::unique_ptr<SO_AnimalGuest>> guests;
    std::vector<const SO_AnimalGuest*> guestList;
    SaveTestSupport::FixedClock clock{Start()};
};

}  // namespace Mirewick::GuestTestSupport
