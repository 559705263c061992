/*
 * Runs one picnic mat on the map: the player sets out items, a guest is chosen for them, and
 * elapsed time moves the display from waiting to present to gone, until a tap claims the reward.
 * Choosing, paying and registering go out through the channels of `StaticAnimalGuestManager`, and
 * the answers come back in callbacks that update `animalGuestBuildingData` and `currentGuest`.
 * `UpdateFlags` turns the record's call time into the two claim flags, which the one-second tick
 * and a tap both go by. `SetLook` or `SetupObject` has to run before anything can be shown, since
 * they build the sprites.
 */
#include "guests/BuildingGuestCenter.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerDataEvents.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/DateTime.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "guests/SO_AnimalGuest.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"
#include "time/IRuntimeTimerController.h"

using Mirewick::StaticEventsManager;

namespace {

constexpr const char* OBJECTS_LAYER = "Objects";
// Places on the centre, in cells from its anchor cell (the footprint's lower left): the mat in
// front of the right corner, the guest on the left, the gift beside the guest, the marker over
// the roof.
constexpr Engine::Vec3 MAT_POSITION{1.95f, -0.2f, 0.0f};
constexpr Engine::Vec3 GUEST_POSITION{-0.05f, 0.05f, 0.0f};
constexpr Engine::Vec3 REWARD_POSITION{0.55f, -0.25f, 0.0f};
constexpr Engine::Vec3 MARK_POSITION{1.0f, 3.35f, 0.0f};
constexpr float MAT_ITEM_SPACING = 0.28f;
constexpr float MAT_ITEM_SIZE = 0.3f;

/// The guest behind an ID, through the manager while there is one.
const SO_AnimalGuest* LookUpGuest(const std::string& guestID) {
    return StaticAnimalGuestManager::GetGuestFromID ? StaticAnimalGuestManager::GetGuestFromID(guestID)
                                                    : nullptr;
}

}  // namespace

// `DeactiveSceneObject` clears `_registered`, so a centre already taken off the map is not
// unregistered a second time here.
BuildingGuestCenter::~BuildingGuestCenter() {
    if (_registered && StaticAnimalGuestManager::UnregisterBuilding.HasListeners()) {
        StaticAnimalGuestManager::UnregisterBuilding.Invoke(this);
    }
}

void BuildingGuestCenter::SetLook(const Look& look) {
    // Stored before `EnsureDisplay`, which reads `matItemSprites` from it. The sprites are built
    // once, so a later look changes the pictures but not the number of mat items.
    _look = look;
    EnsureDisplay();
    _spriteMat->SetSprite(look.mat);
    _spriteGuestReward->SetSprite(look.rewardSprite);
    _rewardMarkGO->GetComponent<Engine::SpriteRenderer>()->SetSprite(look.rewardMark);
}

void BuildingGuestCenter::EnsureDisplay() {
    // `_spriteGuest` doubles as the mark that the display exists, which lets both `SetLook` and
    // `SetupObject` call this in either order.
    if (_spriteGuest != nullptr) {
        return;
    }
    auto sprite = [this](const char* name, Engine::Vec3 at, int order) {
        auto& renderer = Object().CreateChild(name).AddComponent<Engine::SpriteRenderer>();
        renderer.SetSortingLayer(OBJECTS_LAYER);
        renderer.SetOrderInLayer(order);
        renderer.Object().SetLocalPosition(at);
        return &renderer;
    };
    _spriteMat = sprite("PicnicMat", MAT_POSITION, 1);
    _spriteGuest = sprite("Guest", GUEST_POSITION, 2);
    _spriteGuestReward = sprite("GuestReward", REWARD_POSITION, 2);
    _rewardMarkGO = &sprite("RewardMark", MARK_POSITION, 3)->Object();
    for (int i = 0; i < _look.matItemSprites; ++i) {
        // Centres the row of items on the mat. With 4 sprites the offsets are -1.5, -0.5, 0.5 and
        // 1.5 spacings, so x runs 1.53, 1.81, 2.09, 2.37 around the mat's 1.95.
        const float x =
            MAT_POSITION.x + (float(i) - float(_look.matItemSprites - 1) / 2.0f) * MAT_ITEM_SPACING;
        Engine::SpriteRenderer* item = sprite("MatItem", {x, MAT_POSITION.y + 0.05f, 0.0f}, 2);
        item->SetSize({MAT_ITEM_SIZE, MAT_ITEM_SIZE});
        _spriteItemList.push_back(item);
    }
    // New sprites start hidden except the mat itself, which `ResetGuestUI` leaves alone.
    ResetGuestUI();
}

std::string BuildingGuestCenter::GetBuildingUniqueID() const {
    return buildingData ? buildingData->BuildingUniqueID : BuildingUniqueID();
}

void BuildingGuestCenter::SetupObject(const Mirewick::World::PlayerBuildingData& data) {
    MapBuilding::SetupObject(data);
    // The centre keeps its own copy, because `LoadBuildingData` may rewrite the unique ID in it.
    buildingData = std::make_shared<Mirewick::World::PlayerBuildingData>(data);
    EnsureDisplay();
    RegisterNewBuildingToManager();
}

void BuildingGuestCenter::RegisterNewBuildingToManager() {
    if (StaticAnimalGuestManager::RegisterNewBuilding.HasListeners()) {
        // Set before the call, so whatever the manager does in its handler already finds the
        // centre marked as registered.
        _registered = true;
        StaticAnimalGuestManager::RegisterNewBuilding.Invoke(this);
    }
}

void BuildingGuestCenter::DeactiveSceneObject() {
    FollowTick(false);
    ResetGuestUI();
    // Unregistering comes before the record and `buildingData` are cleared, so a handler that asks
    // for `GetBuildingUniqueID` still gets the ID the centre was registered under.
    if (_registered && StaticAnimalGuestManager::UnregisterBuilding.HasListeners()) {
        StaticAnimalGuestManager::UnregisterBuilding.Invoke(this);
    }
    _registered = false;
    animalGuestBuildingData = AnimalGuestBuildingData();
    currentGuest = nullptr;
    isAbleClaimReward = isAbleClaimFullReward = isGuestSpawned = false;
    addingTime = 0.0f;
    buildingData.reset();
    MapBuilding::DeactiveSceneObject();
}

// With a spawn delay of 60 and a stay of 30, 45 seconds sets neither flag, 75 sets both, and 90
// sets `isAbleClaimReward` alone. With no guest both delays are 0 and the reward flag would come
// out true, so callers check `currentGuest` first. Without a clock the gap counts as 0 and
// `addingTime` alone moves things on.
double BuildingGuestCenter::UpdateFlags() {
    const Mirewick::IRuntimeTimerController* clock = Mirewick::StaticInterface::RuntimeTimerController;
    const std::int64_t now =
        clock ? clock->CurrentTime_DateTime().Ticks() : animalGuestBuildingData.GuestLastCalling;
    // A clock reading earlier than the call means no time has passed yet: counting the gap
    // either way would bring the guest early, or send it away unseen with its stay reward.
    const double sinceCalling = std::max(0.0, double(now - animalGuestBuildingData.GuestLastCalling)) /
                                double(Engine::DateTime::TICKS_PER_SECOND);
    const double elapsed = sinceCalling + double(addingTime);
    const double spawn = currentGuest ? currentGuest->SpawnDelay : 0.0;
    const double stay = currentGuest ? currentGuest->StayDelay : 0.0;
    isAbleClaimReward = elapsed >= spawn;
    isAbleClaimFullReward = isAbleClaimReward && elapsed < spawn + stay;
    return elapsed;
}

void BuildingGuestCenter::LoadBuildingData(const AnimalGuestBuildingData& data) {
    // The record's ID wins over the one the building was set up with. The building data, the map
    // object and the listeners of the change event are all brought in line with it.
    if (buildingData && data.BuildingID != buildingData->BuildingUniqueID) {
        buildingData->BuildingUniqueID = data.BuildingID;
        SetUniqueID(data.BuildingID);
        if (Mirewick::World::PlayerDataEvents::OnBuildingDataModified) {
            Mirewick::World::PlayerDataEvents::OnBuildingDataModified(buildingData);
        }
    }
    animalGuestBuildingData = data;
    ResetGuestUI();
    // `isGuestSpawned` must be cleared as well, or `GuestSpawn` would return early and a guest
    // present at load would stay undrawn.
    isAbleClaimReward = isAbleClaimFullReward = isGuestSpawned = false;
    // No guest was called: the mat stays empty and a tap opens the panel.
    if (data.GuestID.empty()) {
        currentGuest = nullptr;
        FollowTick(false);
        return;
    }
    currentGuest = LookUpGuest(data.GuestID);
    if (currentGuest == nullptr) {
        // A guest the list no longer has (an update removed it) never comes; the mat can be set
        // out again.
        animalGuestBuildingData.GuestID.clear();
        SetPlacedItemUI(animalGuestBuildingData.PlacedItemList);
        FollowTick(false);
        return;
    }
    UpdateFlags();
    if (!isAbleClaimReward) {
        SetPlacedItemUI(animalGuestBuildingData.PlacedItemList);
        FollowTick(true);
    } else if (isAbleClaimFullReward) {
        ShowGuestPresent();
        FollowTick(true);
    } else {
        // The guest came and went unseen: it ate the mat all the same.
        if (StaticAnimalGuestManager::OnGuestCome.HasListeners()) {
            StaticAnimalGuestManager::OnGuestCome.Invoke(&animalGuestBuildingData, nullptr);
        }
        ShowGuestGone();
    }
}

void BuildingGuestCenter::ShowGuestPresent() {
    // `GuestSpawn` goes first because it resets the display, which would switch the marker off
    // again.
    GuestSpawn();
    _rewardMarkGO->SetActive(true);
    Trigger(_look.guestStayTutorial);
}

void BuildingGuestCenter::ShowGuestGone() {
    ResetGuestUI();
    _rewardMarkGO->SetActive(true);
    _spriteGuestReward->SetVisible(true);
    Trigger(_look.guestLeaveTutorial);
}

// The seconds passed in are not used: the state is worked out afresh from the clock, so late or
// skipped ticks add no drift.
void BuildingGuestCenter::OnTimeSpawnRunning(int) {
    if (currentGuest == nullptr) {
        FollowTick(false);
        return;
    }
    UpdateFlags();
    if (!isAbleClaimReward) {
        return;
    }
    if (isAbleClaimFullReward) {
        // The flags stay true for the whole stay, so this check is what makes the arrival happen
        // once and not every second.
        if (!isGuestSpawned) {
            ShowGuestPresent();
        }
        return;
    }
    if (isGuestSpawned) {
        ShowGuestGone();
        FollowTick(false);
    }
}

// Draws the arrival and reports it to the manager. The reset also takes the items off the mat,
// since the guest has eaten them.
void BuildingGuestCenter::GuestSpawn() {
    if (isGuestSpawned) {
        return;
    }
    ResetGuestUI();
    if (currentGuest != nullptr) {
        _spriteGuest->SetSprite(currentGuest->GuestSprite);
        _spriteGuest->SetVisible(true);
        _spriteGuest->Object().SetLocalScale(currentGuest->GuestScale);
    }
    _spriteGuestReward->SetVisible(true);
    // Set before the channels are invoked, so a handler that leads back here returns at the top.
    isGuestSpawned = true;
    if (StaticAnimalGuestManager::OnGuestCome.HasListeners()) {
        StaticAnimalGuestManager::OnGuestCome.Invoke(
            &animalGuestBuildingData, [this](AnimalGuestBuildingData* data) { SetBuildingData(data); });
    }
    // From now on a tap claims the reward instead of opening the mat, so a guest panel still open
    // is asked to close.
    if (StaticGuestUIManager::OnCloseGuestUI.HasListeners()) {
        StaticGuestUIManager::OnCloseGuestUI.Invoke();
    }
}

void BuildingGuestCenter::OnPlayerClick() {
    // The flags are those of the last update, not worked out anew, so the reward claimed matches
    // what the last tick put on display.
    if (isAbleClaimReward) {
        ClaimReward(isAbleClaimFullReward);
        return;
    }
    if (StaticGuestUIManager::OnSetUpGuestPanelUI.HasListeners()) {
        // The panel gets a pointer to this centre's own record, and its confirmed items come back
        // through `OnGuestItemPlaced`.
        StaticGuestUIManager::OnSetUpGuestPanelUI.Invoke(
            &animalGuestBuildingData,
            [this](const std::vector<std::string>& items) { OnGuestItemPlaced(items); });
    }
}

// The list goes into the record before `FindGuest` hands that record to the manager. The reset
// comes before drawing because `SetPlacedItemUI` switches sprites on but none off. It also removes
// the figure of a guest still waving goodbye.
void BuildingGuestCenter::OnGuestItemPlaced(const std::vector<std::string>& itemList) {
    animalGuestBuildingData.PlacedItemList = itemList;
    ResetGuestUI();
    SetPlacedItemUI(itemList);
    FindGuest(itemList);
}

void BuildingGuestCenter::ResetGuestUI() {
    // A centre can be loaded or taken off the map before its display was built; there is nothing
    // to hide then.
    if (_spriteGuest == nullptr) {
        return;
    }
    _spriteGuest->SetVisible(false);
    _spriteGuestReward->SetVisible(false);
    _rewardMarkGO->SetActive(false);
    for (Engine::SpriteRenderer* item : _spriteItemList) {
        item->SetVisible(false);
    }
}

// Items close up to the left: empty slots and IDs the backpack does not know are skipped without
// using a sprite. A list of "a", "", "b" fills the first two sprites, and items beyond the number
// of sprites are not drawn.
void BuildingGuestCenter::SetPlacedItemUI(const std::vector<std::string>& itemList) {
    using Mirewick::World::StaticPlayerBackpack;
    std::size_t shown = 0;
    for (const std::string& itemID : itemList) {
        if (itemID.empty() || shown >= _spriteItemList.size()) {
            continue;
        }
        const Mirewick::SO_PlayerItemData* item = StaticPlayerBackpack::GetSOPlayerItemData
                                                      ? StaticPlayerBackpack::GetSOPlayerItemData(itemID)
                                                      : nullptr;
        if (item == nullptr) {
            continue;
        }
        _spriteItemList[shown]->SetSprite(Engine::Sprite(item->ItemWorldSprite, {96, 96}));
        _spriteItemList[shown]->SetVisible(true);
        ++shown;
    }
}

// Asks the manager to choose a guest for these items. The answer arrives in
// `SetBuildingAndGuestData`, which starts the wait.
void BuildingGuestCenter::FindGuest(const std::vector<std::string>& placedItem) {
    if (StaticAnimalGuestManager::FindGuest.HasListeners()) {
        StaticAnimalGuestManager::FindGuest.Invoke(
            placedItem, &animalGuestBuildingData,
            [this](AnimalGuestBuildingData* data) { SetBuildingAndGuestData(data); });
    }
}

// The record is taken over first, as the guest is looked up by the ID in it. Clearing
// `isGuestSpawned` lets the new guest have its own arrival, and an ID that yields no guest stops
// the tick.
void BuildingGuestCenter::SetBuildingAndGuestData(AnimalGuestBuildingData* data) {
    SetBuildingData(data);
    currentGuest = LookUpGuest(animalGuestBuildingData.GuestID);
    isGuestSpawned = false;
    FollowTick(currentGuest != nullptr);
}

void BuildingGuestCenter::SetBuildingData(AnimalGuestBuildingData* data) {
    // The manager is given a pointer to this very record, so it may hand the same one back already
    // changed; copying is needed just for a different one. Null leaves the record as it is.
    if (data != nullptr && data != &animalGuestBuildingData) {
        animalGuestBuildingData = *data;
    }
}

void BuildingGuestCenter::ClaimReward(bool isClaimFullReward) {
    if (StaticAnimalGuestManager::ClaimReward.HasListeners()) {
        StaticAnimalGuestManager::ClaimReward.Invoke(
            isClaimFullReward, &animalGuestBuildingData,
            [this](AnimalGuestBuildingData* data, const std::vector<AnimalRewardTransferData>& reward) {
                OnRewardClaimed(data, reward);
            });
    }
}

void BuildingGuestCenter::OnRewardClaimed(AnimalGuestBuildingData* data,
                                          const std::vector<AnimalRewardTransferData>& reward) {
    // Read before the flags are cleared below, as it decides whether the guest waves.
    const bool wasFull = isAbleClaimFullReward;
    ResetGuestUI();
    // A guest paid while there waves goodbye: its figure stays until the display is next reset.
    if (wasFull && _spriteGuest != nullptr && _spriteGuest->GetSprite().IsValid()) {
        _spriteGuest->SetVisible(true);
    }
    isAbleClaimReward = isAbleClaimFullReward = isGuestSpawned = false;
    if (StaticGuestUIManager::OnSetUpGuestPanelUIWithReward.HasListeners()) {
        StaticGuestUIManager::OnSetUpGuestPanelUIWithReward.Invoke(nullptr, reward);
    }
    // Takes over the manager's record, then ends the visit: without a guest or a tick the centre
    // waits for the next items.
    SetBuildingData(data);
    currentGuest = nullptr;
    FollowTick(false);
    // Time added by the development tools must not carry over, or the next guest would come early.
    addingTime = 0.0f;
}

void BuildingGuestCenter::ForceSpecificGuestSpawn(const SO_AnimalGuest* guest) {
    // Elapsed time can then not fall below the spawn delay, so the first tick after the manager
    // sets the guest finds it arrived.
    addingTime = guest ? guest->SpawnDelay : 0.0f;
    if (StaticAnimalGuestManager::ForceSetGuest.HasListeners()) {
        StaticAnimalGuestManager::ForceSetGuest.Invoke(
            guest, &animalGuestBuildingData,
            [this](AnimalGuestBuildingData* data) { SetBuildingAndGuestData(data); });
    }
}

void BuildingGuestCenter::ForceKickGuest() {
    if (isGuestSpawned && currentGuest != nullptr) {
        // Puts elapsed time at the end of the stay or later: delays of 60 and 30 add 90 seconds.
        // The next tick then takes the ordinary path to `ShowGuestGone`.
        addingTime = currentGuest->SpawnDelay + currentGuest->StayDelay;
    }
}

void BuildingGuestCenter::FollowTick(bool follow) {
    if (!follow) {
        _tick.Leave();
        return;
    }
    // Asking again while already subscribed keeps the running subscription.
    if (!_tick.Active()) {
        _tick = StaticEventsManager::OnOneSecondRuntime.Subscribe(
            [this](int seconds) { OnTimeSpawnRunning(seconds); });
    }
}

void BuildingGuestCenter::Trigger(const Mirewick::SO_ID* tutorial) const {
    if (tutorial != nullptr) {
        StaticEventsManager::TriggerTutorial.Invoke(tutorial, 0);
    }
}

// This and the next two answer false while the display is not built yet.
bool BuildingGuestCenter::IsGuestShown() const {
    return _spriteGuest && _spriteGuest->IsVisible();
}

bool BuildingGuestCenter::IsRewardShown() const {
    return _spriteGuestReward && _spriteGuestReward->IsVisible();
}

bool BuildingGuestCenter::IsRewardMarkShown() const {
    return _rewardMarkGO && _rewardMarkGO->IsActiveSelf();
}

int BuildingGuestCenter::ShownMatItems() const {
    int shown = 0;
    for (const Engine::SpriteRenderer* item : _spriteItemList) {
        shown += item->IsVisible() ? 1 : 0;
    }
    return shown;
}
