/*
 * Answers the guest centres' requests, which arrive through the static channels joined on
 * creation, and keeps one saved record per centre. A centre registers and is handed its stored or
 * new record; afterwards it passes that record in with each request. The request methods change
 * the caller's record in place, copy it into the saved set through SaveRecord, and only then call
 * back, so a callback finds the save up to date. Choosing a guest and choosing a reward both use a
 * weighted draw, fed by the one random source in Draw.
 */
#include "guests/AnimalGuestManager.h"

#include <algorithm>
#include <random>

#include "core/PlayerDataEvents.h"
#include "core/PrintableText.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticIDMaker.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "guests/AnimalScoreData.h"
#include "guests/BuildingGuestCenter.h"
#include "guests/SO_AnimalGuest.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "persistence/PlayerItemTransmissionData.h"
#include "persistence/StaticJsonPrefs.h"
#include "persistence/StaticPlayerBackpack.h"
#include "time/IRuntimeTimerController.h"
#include "world/SO_BuildingID.h"

using Mirewick::StaticEventsManager;
using Mirewick::StaticJsonPrefs;
using Mirewick::World::StaticPlayerBackpack;

// The building ID and the guests are kept as plain pointers and not owned, so they must outlive
// this component. The guests are dereferenced without a null check, so the list must hold no null.
AnimalGuestManager::AnimalGuestManager(const Mirewick::SO_BuildingID* generalBuildingID,
                                       std::vector<const SO_AnimalGuest*> guests,
                                       BuildingGuestCenter::Look look)
    : _generalBuildingID(generalBuildingID), _look(std::move(look)), _animalGuestData(std::move(guests)) {}

void AnimalGuestManager::OnCreate() {
    using S = StaticAnimalGuestManager;
    _subscriptions.push_back(S::OnLoadData.Subscribe([this] { OnLoadData(); }));
    _subscriptions.push_back(
        S::RegisterNewBuilding.Subscribe([this](BuildingGuestCenter* c) { RegisterNewBuilding(c); }));
    _subscriptions.push_back(
        S::FindGuest.Subscribe([this](const std::vector<std::string>& items, AnimalGuestBuildingData* record,
                                      S::GuestCallback callback) { FindGuest(items, record, callback); }));
    _subscriptions.push_back(S::ForceSetGuest.Subscribe(
        [this](const SO_AnimalGuest* guest, AnimalGuestBuildingData* record, S::GuestCallback callback) {
            ForceSetGuest(guest, record, callback);
        }));
    _subscriptions.push_back(S::ClaimReward.Subscribe(
        [this](bool full, AnimalGuestBuildingData* record, S::RewardCallback callback) {
            ClaimReward(full, record, callback);
        }));
    _subscriptions.push_back(
        S::OnGuestCome.Subscribe([this](AnimalGuestBuildingData* record, S::GuestCallback callback) {
            OnGuestCome(record, callback);
        }));
    _subscriptions.push_back(
        S::UnregisterBuilding.Subscribe([this](BuildingGuestCenter* c) { UnregisterBuilding(c); }));
    // Other kinds of map object, and edits that are not deletions, leave the records alone.
    _subscriptions.push_back(StaticEventsManager::OnBuildingEdited.Subscribe(
        [this](const std::string& uniqueID, Engine::Vec2Int, bool isDeleted,
               Mirewick::World::IMapObject::MapObjectId kind) {
            if (isDeleted && kind == Mirewick::World::IMapObject::MapObjectId::Building) {
                OnCenterRemoved(uniqueID);
            }
        }));
    // These three are single function slots, not channels: assigning one replaces what it held.
    // They capture this, which is why OnDestroy has to empty them.
    S::GetGuestFromID = [this](const std::string& id) { return GetGuestFromID(id); };
    S::GetAllGuestData = [this] { return _animalGuestData; };
    S::GetFirstGuestBuilding = [this]() -> BuildingGuestCenter* {
        return _animalGuestBuildingList.empty() ? nullptr : _animalGuestBuildingList.front();
    };
}

void AnimalGuestManager::OnDestroy() {
    _subscriptions.clear();
    StaticAnimalGuestManager::GetGuestFromID = nullptr;
    StaticAnimalGuestManager::GetAllGuestData = nullptr;
    StaticAnimalGuestManager::GetFirstGuestBuilding = nullptr;
}

// Gives 0 while no clock is registered.
std::int64_t AnimalGuestManager::NowTicks() {
    const Mirewick::IRuntimeTimerController* clock = Mirewick::StaticInterface::RuntimeTimerController;
    return clock ? clock->CurrentTime_DateTime().Ticks() : 0;
}

float AnimalGuestManager::Draw(float total) {
    if (_random) {
        return _random(total);
    }
    // Seeded once, on the first draw that needs it, and then shared by later draws.
    static std::mt19937 engine{std::random_device{}()};
    // Half-open: a draw landing on the very end would match no entry.
    return std::uniform_real_distribution<float>(0.0f, total)(engine);
}

void AnimalGuestManager::OnLoadData() {
    // Emptied first, so a missing or damaged save leaves no records from an earlier load behind.
    currentSaveData = AnimalGuestData();
    if (!StaticJsonPrefs::HasKey(GUEST_SAVE)) {
        return;
    }
    const std::string text = StaticJsonPrefs::GetString(GUEST_SAVE);
    std::string error;
    if (auto data = AnimalGuestData::FromJson(text, error)) {
        currentSaveData = std::move(*data);
        return;
    }
    // Kept where a person can find it; the centres start without guests.
    const std::string aside = std::string(GUEST_SAVE) + "_Damaged";
    Engine::Log::Warning("The guest records are damaged (" + error + "): \"" +
                         Mirewick::PrintableText::Excerpt(text, 64) + "\"; kept as \"" + aside +
                         "\", the guest centres start without guests");
    // The copy is written before the original key is deleted, so the text is never without a key.
    // The next SaveRecord then starts a new set under the usual key.
    StaticJsonPrefs::SetString(aside, text);
    StaticJsonPrefs::DeleteKey(GUEST_SAVE);
}

void AnimalGuestManager::RegisterNewBuilding(BuildingGuestCenter* center) {
    if (center == nullptr) {
        return;
    }
    // Registering the same centre again does not list it twice, but it still receives its look and
    // its record once more.
    if (std::find(_animalGuestBuildingList.begin(), _animalGuestBuildingList.end(), center) ==
        _animalGuestBuildingList.end()) {
        _animalGuestBuildingList.push_back(center);
    }
    center->SetLook(_look);
    const std::string uniqueID = center->GetBuildingUniqueID();
    if (!uniqueID.empty()) {
        for (const AnimalGuestBuildingData& record : currentSaveData.GuestBuildingDataList) {
            if (record.BuildingID == uniqueID) {
                center->LoadBuildingData(record);
                return;
            }
        }
    }
    // A centre keeps its own unique ID: the town record and other saves stay keyed by it. Only a
    // centre without one gets a new ID.
    AnimalGuestBuildingData record;
    record.BuildingID =
        uniqueID.empty()
            ? Mirewick::StaticIDMaker::CreateID(_generalBuildingID ? _generalBuildingID->ID : "GuestCenter")
            : uniqueID;
    // Stored before the centre is handed the record, so the saved set already knows the ID when
    // the centre's first request or its removal arrives.
    SaveRecord(record);
    center->LoadBuildingData(record);
}

void AnimalGuestManager::UnregisterBuilding(BuildingGuestCenter* center) {
    // Only the list entry goes. The saved record stays, so a centre that registers again under the
    // same ID gets its guest and mat back.
    std::erase(_animalGuestBuildingList, center);
}

void AnimalGuestManager::OnCenterRemoved(const std::string& buildingID) {
    auto stored = std::find_if(currentSaveData.GuestBuildingDataList.begin(),
                               currentSaveData.GuestBuildingDataList.end(),
                               [&](const AnimalGuestBuildingData& r) { return r.BuildingID == buildingID; });
    if (buildingID.empty() || stored == currentSaveData.GuestBuildingDataList.end()) {
        return;
    }
    // Changed as a copy; SaveRecord finds the stored entry by its BuildingID and overwrites it.
    AnimalGuestBuildingData record = *stored;
    // The items set out were taken from the backpack: they go back rather than vanish with it.
    for (std::string& itemID : record.PlacedItemList) {
        if (itemID.empty() || !StaticPlayerBackpack::GetSOPlayerItemData) {
            continue;
        }
        if (const Mirewick::SO_PlayerItemData* item = StaticPlayerBackpack::GetSOPlayerItemData(itemID)) {
            // A slot is emptied only when the backpack call succeeds. An item that is unknown or
            // refused keeps its place in the saved record.
            if (StaticPlayerBackpack::IsValidIncrease({item, 1})) {
                itemID.clear();
            }
        }
    }
    // The record itself stays in the set, under its BuildingID, with no guest and no calling time.
    record.GuestID.clear();
    record.GuestLastCalling = 0;
    SaveRecord(record);
}

// A plain sum with no upper limit. Buildings scoring 20 and 15 and an item worth 10 in two slots
// give 20 + 15 + 10 + 10 = 55.
float AnimalGuestManager::Score(const SO_AnimalGuest& guest, const std::vector<std::string>& buildingIDs,
                                const std::vector<std::string>& placedItems) const {
    float score = 0.0f;
    for (const std::string& building : buildingIDs) {
        score += float(guest.GetBuildingScore(building));
    }
    for (const std::string& item : placedItems) {
        if (!item.empty()) {
            score += float(guest.GetItemScore(item));
        }
    }
    return score;
}

// Each candidate takes a stretch of [0, total) as long as its score above the threshold, and the
// draw falls into one of them. Scores of 50, 30 and 40 give weights 20, none and 10, so the total
// is 30; exactly 30 does not qualify. A draw of 25 is past the first stretch, leaves 5, and 5 < 10
// picks the third guest.
const SO_AnimalGuest* AnimalGuestManager::ChooseGuest(const std::vector<std::string>& buildingIDs,
                                                      const std::vector<std::string>& placedItems) {
    std::vector<AnimalScoreData> candidates;
    float total = 0.0f;
    for (const SO_AnimalGuest* guest : _animalGuestData) {
        const float score = Score(*guest, buildingIDs, placedItems);
        if (score > THRESHOLD) {
            candidates.push_back({guest, score - THRESHOLD});
            total += score - THRESHOLD;
        }
    }
    // Leaving here keeps Draw from being called with an empty range.
    if (candidates.empty()) {
        return nullptr;
    }
    float r = Draw(total);
    for (const AnimalScoreData& candidate : candidates) {
        if (r < candidate.Score) {
            return candidate.Animal;
        }
        r -= candidate.Score;
    }
    // Reached only if the draw is not used up by the weights, for instance through float rounding.
    // Callers see the same null as when nobody qualifies.
    Engine::Log::Error(FAILED_RANDOM_MESSAGE);
    return nullptr;
}

void AnimalGuestManager::FindGuest(const std::vector<std::string>& placedItems,
                                   AnimalGuestBuildingData* record,
                                   const std::function<void(AnimalGuestBuildingData*)>& callback) {
    if (record == nullptr) {
        return;
    }
    std::vector<std::string> buildingIDs;
    if (Mirewick::World::PlayerDataEvents::GetDataPlayerBuildingInWorld) {
        for (const auto& entry : Mirewick::World::PlayerDataEvents::GetDataPlayerBuildingInWorld()) {
            // The count only decides whether the ID is listed: a count of 3 still adds one entry,
            // and a count of 0 adds none.
            if (entry.Count > 0) {
                buildingIDs.push_back(entry.BuildingID);
            }
        }
    }
    const SO_AnimalGuest* guest = ChooseGuest(buildingIDs, placedItems);
    // Without a candidate the ID becomes empty, but the time and the items are still written and
    // saved.
    record->GuestID = guest ? guest->ID : std::string();
    record->GuestLastCalling = NowTicks();
    record->PlacedItemList = placedItems;
    SaveRecord(*record);
    if (callback) {
        callback(record);
    }
}

// Skips the scoring and leaves the mat's items as they are. A null guest empties the ID, and the
// time is stamped in both cases.
void AnimalGuestManager::ForceSetGuest(const SO_AnimalGuest* guest, AnimalGuestBuildingData* record,
                                       const std::function<void(AnimalGuestBuildingData*)>& callback) {
    if (record == nullptr) {
        return;
    }
    record->GuestID = guest ? guest->ID : std::string();
    record->GuestLastCalling = NowTicks();
    SaveRecord(*record);
    if (callback) {
        callback(record);
    }
}

// Chances are relative weights and need not add up to 100; a negative one counts as 0. Chances of
// 30, -5 and 20 give a total of 50. A draw of 35 passes the first and leaves 5, the second cannot
// match because 5 < 0 fails, and 5 < 20 picks the third.
const AnimalGuestRewardBase* AnimalGuestManager::DrawReward(
    const std::vector<const AnimalGuestRewardBase*>& rewards) {
    float total = 0.0f;
    for (const AnimalGuestRewardBase* reward : rewards) {
        total += std::max(0.0f, reward->ChancePercentage);
    }
    if (rewards.empty()) {
        return nullptr;
    }
    // When no chance is positive there is no range to draw from. r is then 0, the strict
    // comparison fails for each reward, and the result is null.
    float r = total > 0.0f ? Draw(total) : 0.0f;
    for (const AnimalGuestRewardBase* reward : rewards) {
        const float chance = std::max(0.0f, reward->ChancePercentage);
        if (r < chance) {
            return reward;
        }
        r -= chance;
    }
    Engine::Log::Error(FAILED_RANDOM_MESSAGE);
    return nullptr;
}

void AnimalGuestManager::ClaimReward(
    bool fullReward, AnimalGuestBuildingData* record,
    const std::function<void(AnimalGuestBuildingData*, const std::vector<AnimalRewardTransferData>&)>&
        callback) {
    if (record == nullptr) {
        return;
    }
    std::vector<AnimalRewardTransferData> paid;
    if (const SO_AnimalGuest* guest = GetGuestFromID(record->GuestID)) {
        std::vector<const AnimalGuestRewardBase*> list;
        for (const auto& reward : fullReward ? guest->StayRewardList : guest->LeaveRewardList) {
            // Empty entries are dropped here because DrawReward dereferences each pointer it is
            // given.
            if (reward) {
                list.push_back(reward.get());
            }
        }
        if (const AnimalGuestRewardBase* reward = DrawReward(list)) {
            // Asked once and passed on, so the amount claimed and the amount reported to the
            // callback are the same.
            const int amount = reward->GetRewardAmount();
            if (!reward->ClaimReward(amount)) {
                // Nothing was paid: the guest and its reward wait for a backpack with room.
                Engine::Log::Warning("The reward of guest " + guest->ID + " cannot be paid; it waits");
                StaticEventsManager::ShowingFloatingText.Invoke(
                    Mirewick::Tr(BACKPACK_FULL_MESSAGE), {540.0f, 900.0f},
                    Mirewick::FloatingTextObj::Position_State::Screen,
                    Mirewick::FloatingTextObj::Text_State::Invalid);
                // Returns before the record is touched and without the callback, so the centre
                // still has its guest and can claim again.
                return;
            }
            paid.push_back({reward->GetRewardSprite(), amount});
        }
    }
    // Also reached when the guest ID is unknown or no reward was drawn: the visit ends and the
    // callback gets an empty list. The mat's items are not changed here.
    record->GuestID.clear();
    record->GuestLastCalling = 0;
    SaveRecord(*record);
    if (callback) {
        callback(record, paid);
    }
}

void AnimalGuestManager::OnGuestCome(AnimalGuestBuildingData* record,
                                     const std::function<void(AnimalGuestBuildingData*)>& callback) {
    if (record == nullptr) {
        return;
    }
    // The strings are emptied but the list keeps its length, so the record still has one entry per
    // mat slot. From here on the items are used up, and removing the centre has none to give back.
    for (std::string& item : record->PlacedItemList) {
        item.clear();
    }
    SaveRecord(*record);
    if (callback) {
        callback(record);
    }
}

// An empty ID means no guest, so it is turned away before the search. If two guests shared an ID,
// the first in the list would be returned.
const SO_AnimalGuest* AnimalGuestManager::GetGuestFromID(const std::string& guestID) const {
    if (guestID.empty()) {
        return nullptr;
    }
    for (const SO_AnimalGuest* guest : _animalGuestData) {
        if (guest->ID == guestID) {
            return guest;
        }
    }
    return nullptr;
}

// BuildingID is the key, so a record must have its ID before it comes here. The loop runs on after
// a match, which keeps entries with the same ID identical.
void AnimalGuestManager::SaveRecord(const AnimalGuestBuildingData& record) {
    bool found = false;
    for (AnimalGuestBuildingData& stored : currentSaveData.GuestBuildingDataList) {
        if (stored.BuildingID == record.BuildingID) {
            stored = record;
            found = true;
        }
    }
    if (!found) {
        // A record not seen before is kept whole: its mat holds items taken from the backpack.
        currentSaveData.GuestBuildingDataList.push_back(record);
    }
    // The whole set is written again for each change, whichever record it was.
    StaticJsonPrefs::SetString(GUEST_SAVE, currentSaveData.ToJson());
    StaticJsonPrefs::SaveCachedData();
}
