/*
 * Keeps the saved town and the live objects on the map in step. Start-up reads the clock and the
 * last save time, then either opens a new town or rebuilds the stored one. From then on, game
 * events change the records in worldData, which take income, crafting and frog counts from the map
 * objects before they are written, and RequestSave closes each change. The runtime lists hold
 * plain pointers to map objects, with counts per variant beside them. The handlers use worldData
 * without a null check, so Initialize has to come before their first use.
 */
#include "persistence/PlayerDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "core/GameTime.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/TownSaveKeys.h"
#include "engine/Log.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticJsonPrefs.h"
#include "ponds/MapPond.h"
#include "ponds/SO_PondID.h"
#include "time/IRuntimeTimerController.h"
#include "ui/ParticleEffectObj.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"
#include "world/IMapObjectBuilderLoader.h"
#include "world/MapBuilding.h"
#include "world/SO_BuildingID.h"
#include "world/SO_ExpandMapStaticData.h"

namespace Mirewick {

using World::MapBuilding;
using World::MapDecoration;
using World::MapPond;
using World::PlayerBuildingData;
using World::PlayerDecorationData;
using MapObjectId = World::IMapObject::MapObjectId;

// ---------------------------------------------------------------------------------------------
// Start-up

void PlayerDataManager::Initialize() {
    isPlayerDataInitialize = false;
    // Subscribing comes before the load because both start paths raise events of their own, and a
    // listener may answer one with a query or a change that lands back here.
    JoinChannels();
    InstallHandlers();
    // Set ahead of the first Now() below, which falls back to GameTime::Now() while there is no
    // timer.
    _runtimeTimer = StaticInterface::RuntimeTimerController;

    playerSavingCount = StaticJsonPrefs::GetInt(IS_FOUND_PLAYER_DATA_KEY, 0);
    const std::string lastSaved = StaticJsonPrefs::GetString(PLAYER_LAST_SAVED_TIME_DATE_DATA_KEY, "");
    // The present moment is the default, so a missing or unreadable last save counts as no time
    // away.
    playerLastLoginDate = Now();
    if (!lastSaved.empty()) {
        if (auto parsed = Engine::DateTime::Parse(lastSaved)) {
            playerLastLoginDate = *parsed;
            // Only a real last save sets a floor: a first start (or a new town) counts from now.
            KeepClockFromGoingBack();
        } else {
            // An unreadable date must not stop the town from loading; it only costs the time away.
            Engine::Log::Warning("Unreadable last-saved time \"" + lastSaved + "\"; counting no time away");
        }
    }

    // The load adds to these lists and counts piece by piece, so leftovers of an earlier
    // Initialize would be counted on top of the new town.
    runtimePonds.clear();
    runtimeBuildings.clear();
    runtimeDecorations.clear();
    runtimeDataBuildingDatas.clear();
    runtimeDataBuildings.clear();
    runtimeDataDecorations.clear();

    // Stands in when no region asset is assigned, so the world data starts with an empty list of
    // regions instead of dereferencing null.
    static const std::vector<World::ExpandMapData> NO_REGIONS;
    worldData = std::make_unique<PlayerWorldData>(
        _refs.expandMapsStaticData ? _refs.expandMapsStaticData->ExpandMapDefaultDatas : NO_REGIONS);
    tutorialData = PlayerTutorialData(_refs.TutorialsID);
    currencyData = PlayerCurrencyData();

    // The saved first-time tutorial decides whether there is a town to load, not the save count. A
    // player who quit in the middle of the opening may have several saves behind them and still
    // gets a new game here.
    if (tutorialData.IsTutorialSaved(_refs.ftueTutorialID)) {
        LoadSavedGame();
    } else {
        StartNewGame();
    }
}

void PlayerDataManager::ClaimTownKeys(TownSaveKeys& keys) {
    // When the game was last saved and how often belong to the town that was saved: a new town
    // counts no time away.
    keys.ClaimKey(PLAYER_LAST_SAVED_TIME_DATE_DATA_KEY);
    // The save count and the two balances are claimed by name, while the world data claims its own
    // keys. A further key stored per town has to be claimed along with these.
    keys.ClaimKey(IS_FOUND_PLAYER_DATA_KEY);
    PlayerWorldData::ClaimTownKeys(keys);
    keys.ClaimKey(PlayerCurrencyData::INT_PLAYER_PEBBLES_DATA_KEY);
    keys.ClaimKey(PlayerCurrencyData::INT_PLAYER_SHINY_PEBBLES_DATA_KEY);
    // The tutorials go with the town too: the buildings and goals that bring them come again in
    // the new one, and a brand-new game has none of them done.
    keys.ClaimFamily(PlayerTutorialData::INT_TUTORIAL_STATE_DATA_KEY_ID);
}

void PlayerDataManager::JoinChannels() {
    using Events = StaticEventsManager;
    // Drops the subscriptions of an earlier run first; otherwise a repeated Initialize would
    // handle the same event twice.
    _subscriptions.clear();
    _subscriptions.push_back(Events::OnConstructionFinished.Subscribe(
        [this](const std::string& id, Engine::Vec2Int cell, std::int64_t ticks) {
            OnConstructionFinished(id, cell, ticks);
        }));
    _subscriptions.push_back(Events::OnExpandMapPurchased.Subscribe(
        [this](std::shared_ptr<World::ExpandMapData> region) { OnExpandMapPurchased(region); }));
    _subscriptions.push_back(Events::OnPondPurchased.Subscribe(
        [this](std::shared_ptr<World::PlayerPondData> record) { OnPondPurchased(record); }));
    _subscriptions.push_back(
        Events::OnBuildingPurchased.Subscribe([this](BuildingPtr record) { OnBuildingPurchased(record); }));
    _subscriptions.push_back(Events::OnDecorationPurchased.Subscribe(
        [this](DecorationPtr record) { OnDecorationPurchased(record); }));
    _subscriptions.push_back(Events::OnInitializeUpgradeBuilding.Subscribe(
        [this](BuildingPtr record) { OnInitializeUpgradeBuilding(record); }));
    _subscriptions.push_back(Events::OnBuildingEdited.Subscribe(
        [this](const std::string& id, Engine::Vec2Int cell, bool deleted, MapObjectId kind) {
            OnBuildingEdited(id, cell, deleted, kind);
        }));
    // The amount sent with the event is ignored here and in the next subscription:
    // OnCurrencyUpdate writes both balances from currencyData, the record the wallet was started
    // with.
    _subscriptions.push_back(Events::OnPlayerPebblesUpdate.Subscribe([this](int) { OnCurrencyUpdate(); }));
    _subscriptions.push_back(
        Events::OnPlayerShinyPebblesUpdate.Subscribe([this](int) { OnCurrencyUpdate(); }));
    _subscriptions.push_back(
        Events::OnChangeWorldName.Subscribe([this](const std::string& name) { OnChangeWorldName(name); }));
    _subscriptions.push_back(Events::OnDeletedPond.Subscribe(
        [this](const std::vector<Engine::Vec2Int>& cells) { OnDeletedPond(cells); }));
    _subscriptions.push_back(
        Events::OnBuildingFunctionUpdate.Subscribe([this](MapBuilding* b) { OnBuildingFunctionUpdate(b); }));
    _subscriptions.push_back(
        Events::OnBuildingIncome.Subscribe([this](MapBuilding* b) { OnBuildingIncome(b); }));
}

void PlayerDataManager::InstallHandlers() {
    using Data = World::PlayerDataEvents;
    // These slots are plain assignments, so installing replaces the previous callback. The lambdas
    // capture this object, which is why OnDestroy has to empty the slots again. This one changes
    // the idle limit in worldData and writes nothing to the store.
    BuildingUniqueFunctionEffectAction::SetClockTowerEffect = [this](int hours) {
        worldData->MaxIdleTimeInHours = hours;
    };
    Data::GetTownName = [this] { return worldData->PlayerTownName; };
    // Answers null both for a null ID and for a variant that has no pond on the map.
    Data::GetPlayerPondByID = [this](const SO_PondID* id) -> MapPond* {
        return id ? FindRuntimePond(id->VariantID) : nullptr;
    };
    Data::GetPlayerBuildingByID = [this](const SO_BuildingID* id) -> MapBuilding* {
        for (MapBuilding* b : runtimeBuildings) {
            // Takes the first match in list order that is in operation. A building of the same
            // variant that is not operating is passed over, so the answer can be null although the
            // player owns one.
            if (b && id && id->CompareID(b->BuildingVariantID()) && b->IsActiveAndOperation()) {
                return b;
            }
        }
        return nullptr;
    };
    // Unlike the lookups by variant and by crafting, this one does not ask whether the building is
    // in operation, so callers that need a working one have to check for themselves.
    Data::GetSpesificBuildingByUniqueID = [this](const std::string& uniqueID) -> MapBuilding* {
        for (MapBuilding* b : runtimeBuildings) {
            if (b && b->BuildingUniqueID() == uniqueID) {
                return b;
            }
        }
        return nullptr;
    };
    Data::GetPlayerCraftBuilding = [this]() -> MapBuilding* {
        for (MapBuilding* b : runtimeBuildings) {
            if (b && b->IsCraftingBuilding() && b->IsActiveAndOperation()) {
                return b;
            }
        }
        return nullptr;
    };
    // Reads the saved records and not the map, so a pond whose map object could not be built still
    // reports its size. An unknown variant gives 0.
    Data::GetDataPlayerPondTileCountInData = [this](const std::string& variantID) {
        for (const PondPtr& pond : worldData->AllPlayerPonds) {
            if (pond->VariantsID == variantID) {
                return int(pond->PondSize);
            }
        }
        return 0;
    };
    // The world count covers buildings that have come into operation, the data count also those
    // still under construction. With two huts of one variant, one finished and one being built,
    // the first reports 1 and the second 2. Callers get copies, so changing the result leaves the
    // counts here alone.
    Data::GetDataPlayerBuildingInWorld = [this] { return runtimeDataBuildings; };
    Data::GetDataPlayerBuildingInData = [this] { return runtimeDataBuildingDatas; };
    Data::GetDataPlayerDecorationInData = [this] { return runtimeDataDecorations; };
    Data::OnBuildingDataModified = [this](BuildingPtr record) { OnBuildingDataModified(record); };
    Data::IsTutorialSaved = [this](const SO_ID* id) { return tutorialData.IsTutorialSaved(id); };
    Data::SavePlayerTutorialData = [this](const SO_ID* id) { tutorialData.SaveTutorial(id); };
    Data::SaveAllData = [this] { SaveAllData(); };
}

void PlayerDataManager::OnDestroy() {
    using Data = World::PlayerDataEvents;
    _subscriptions.clear();
    // The wallet was started on currencyData, a member of this object, so it has to let go of it
    // before the object is gone. This stands ahead of the early return below and therefore runs in
    // either case.
    PlayerWallet::Release(currencyData);
    if (!worldData) {
        return;  // never initialised: the handlers belong to someone else, if anyone
    }
    // From here on the slots must not be called through lambdas that point at a destroyed manager.
    // A caller finds an empty slot and has to test for it.
    BuildingUniqueFunctionEffectAction::SetClockTowerEffect = nullptr;
    Data::GetTownName = nullptr;
    Data::GetPlayerPondByID = nullptr;
    Data::GetPlayerBuildingByID = nullptr;
    Data::GetSpesificBuildingByUniqueID = nullptr;
    Data::GetPlayerCraftBuilding = nullptr;
    Data::GetDataPlayerPondTileCountInData = nullptr;
    Data::GetDataPlayerBuildingInWorld = nullptr;
    Data::GetDataPlayerBuildingInData = nullptr;
    Data::GetDataPlayerDecorationInData = nullptr;
    Data::OnBuildingDataModified = nullptr;
    Data::IsTutorialSaved = nullptr;
    Data::SavePlayerTutorialData = nullptr;
    Data::SaveAllData = nullptr;
}

void PlayerDataManager::StartNewGame() {
    // currencyData was reset just before in Initialize, so the wallet opens with the starting
    // balances of 5000 pebbles and 50 shiny pebbles. It comes before the events so that listeners
    // can already use it.
    PlayerWallet::Initialize(currencyData);
    StaticEventsManager::OnExpandMapDataLoaded.Invoke(worldData->MapDatas);
    StaticEventsManager::SetTimeControllerData.Invoke(playerLastLoginDate, worldData->MaxIdleTimeInHours);
    worldData->SaveTownName("");
    // What an opening broken off earlier had placed is gone with it: the new town's records start
    // from none, so that none of them can come back once this opening is done.
    worldData->SaveBuildingData();
    worldData->SaveDecorationData();
    worldData->SavePondData();
    // Only a first-time tutorial that someone runs can end and mark itself done. In a scene
    // without one (nobody follows `SetFTUE`), every start would be a new game again: the town the
    // player builds would be dropped and the starting balances handed out anew at each restart.
    // `--skip-tutorial` starts the same way, for tests of later play.
    const bool tutorialRuns = !_refs.skipTutorial && StaticEventsManager::SetFTUE.HasListeners();
    // The store holds the new town's balances from the start: whatever the opening leaves
    // unspent is what the next start loads, never an empty wallet or an earlier town's.
    currencyData.SaveData();
    if (tutorialRuns) {
        StaticEventsManager::SetFTUE.Invoke();
    } else {
        // As if the first-time tutorial had just ended.
        if (_refs.skipTutorial) {
            // Later play without any tutorial stepping in (a crafting building's, say).
            tutorialData.SaveAllTutorials();
        } else {
            // Marks just the first-time tutorial, so the next start takes the load path while the
            // crafting and picnic mat tutorials can still be triggered later.
            tutorialData.SaveTutorial(_refs.ftueTutorialID);
        }
    }
    // Set last in both start paths, so the flag reads false while the start-up events above are
    // being handled.
    isPlayerDataInitialize = true;
}

void PlayerDataManager::LoadSavedGame() {
    worldData->LoadData(Now());
    // The balances are read before the wallet gets the record, so that it opens with the saved
    // amounts and not with those of a new game.
    currencyData.LoadData();
    PlayerWallet::Initialize(currencyData);

    // The regions go out before the first object is built, so listeners know which parts of the
    // map are unlocked by the time ponds and buildings appear.
    StaticEventsManager::OnExpandMapDataLoaded.Invoke(worldData->MapDatas);

    // Sized like the records and filled by index, so entry i belongs to record i and stays null
    // where no pond could be built. runtimePonds leaves such gaps out.
    std::vector<MapPond*> ponds(worldData->AllPlayerPonds.size(), nullptr);
    for (std::size_t i = 0; i < worldData->AllPlayerPonds.size(); ++i) {
        MapPond* pond =
            _refs.objectBuilder ? _refs.objectBuilder->LoadObject(*worldData->AllPlayerPonds[i]) : nullptr;
        if (pond) {
            ponds[i] = pond;
            runtimePonds.push_back(pond);
        }
    }

    // Same rule as for the ponds: with three records of which the second is deleted, this ends as
    // first, null, third, while runtimeBuildings holds at most the first and third. Listeners of
    // OnBuildingLoaded must therefore expect null entries.
    std::vector<MapBuilding*> buildings(worldData->AllBuildings.size(), nullptr);
    for (std::size_t i = 0; i < worldData->AllBuildings.size(); ++i) {
        const PlayerBuildingData& record = *worldData->AllBuildings[i];
        if (record.IsDeleted || !_refs.objectBuilder) {
            continue;
        }
        MapBuilding* building = _refs.objectBuilder->LoadObject(record);
        if (!building) {
            continue;
        }
        buildings[i] = building;
        AddCount(runtimeDataBuildingDatas, record.BuildingVariantID);
        // A building still under construction has been counted as owned just above but stays out
        // of the operating list. It joins that list and the world count in OnConstructionFinished,
        // so adding it here would count it twice.
        if (building->IsActiveAndOperation()) {
            runtimeBuildings.push_back(building);
            AddCount(runtimeDataBuildings, record.BuildingVariantID);
            BuildingTutorialCheck(*building);
        }
    }

    for (const DecorationPtr& record : worldData->AllDecorations) {
        if (record->IsDeleted || !_refs.objectBuilder) {
            continue;
        }
        MapDecoration* decoration = _refs.objectBuilder->LoadObject(*record);
        if (!decoration) {
            continue;
        }
        // Decorations have no construction phase, so one count and one list are enough, and they
        // are filled at once.
        AddCount(runtimeDataDecorations, record->DecorationVariantID);
        runtimeDecorations.push_back(decoration);
    }

    // By now the objects are built and counted, so a listener that looks up a pond or an operating
    // building through PlayerDataEvents finds it. The time data goes out before the pond and
    // building lists.
    StaticEventsManager::SetWorldName.Invoke(worldData->PlayerTownName);
    StaticEventsManager::SetTimeControllerData.Invoke(playerLastLoginDate, worldData->MaxIdleTimeInHours);
    StaticEventsManager::OnPondLoaded.Invoke(ponds);
    StaticEventsManager::OnBuildingLoaded.Invoke(buildings);
    isPlayerDataInitialize = true;
}

// ---------------------------------------------------------------------------------------------
// Helpers

Engine::DateTime PlayerDataManager::Now() const {
    return _runtimeTimer ? _runtimeTimer->CurrentTime_DateTime() : GameTime::Now();
}

void PlayerDataManager::KeepClockFromGoingBack() {
    // Every stored time (construction and upgrade ends, crafting, deposits, the food cart, guests,
    // the daily reward, the time away) was measured on the clock as it read up to the last save.
    // A server reading earlier than that (its clock set back, a wrong answer) would show finished
    // buildings as construction sites again, and once it reads right again pay the time away
    // since that earlier moment a second time. The game's time therefore starts no earlier than
    // the last save. Its text keeps whole seconds only: the save itself may have come up to a
    // second later, which the game's time passes too.
    const Engine::DateTime now = Now();
    const Engine::DateTime lastSaveAtLatest = playerLastLoginDate.AddSeconds(1.0);
    if (!(now < lastSaveAtLatest)) {
        return;
    }
    // Rounded up, because a fraction cut off would leave the clock short of the floor. With a last
    // save at 12:00:00 the floor is 12:00:01; a clock reading 11:59:50 is 11 seconds behind, and
    // one 10.2 seconds behind is also moved by 11.
    const double behind = std::ceil(lastSaveAtLatest.SecondsSince(now));
    // Capped before the conversion, since turning a double beyond the range of int into an int is
    // undefined behaviour.
    const int seconds = int(std::min(behind, double(std::numeric_limits<std::int32_t>::max())));
    // A restart within the second after the save is ordinary and gets no warning: at 12:00:00.4
    // after a save at 12:00:00 the clock just moves on by one second. The warning is for a clock
    // that reads earlier than the saved text itself.
    if (now < playerLastLoginDate) {
        Engine::Log::Warning("The server time " + now.ToIsoText() + " reads earlier than the last save " +
                             playerLastLoginDate.ToIsoText() +
                             "; the game's time goes on from the last save");
    }
    StaticEventsManager::AddRuntimeSecond.Invoke(seconds);
}

void PlayerDataManager::RequestSave() {
    // The count only tells a saved game from a first start; a stored count at the top of the
    // range stays there instead of wrapping round to a negative number.
    if (playerSavingCount < std::numeric_limits<std::int32_t>::max()) {
        ++playerSavingCount;
    }
    // Callers put their changed records into the store before coming here, so the data, the count
    // and the time stamp go out with the same save request. The stamp is renewed with each
    // request, which makes the next start measure the time away from the latest change.
    StaticJsonPrefs::SetInt(IS_FOUND_PLAYER_DATA_KEY, playerSavingCount);
    StaticJsonPrefs::SetString(PLAYER_LAST_SAVED_TIME_DATE_DATA_KEY, Now().ToGeneralText());
    StaticJsonPrefs::SaveCachedData();
}

// Adds one to the variant's entry, or appends an entry with 1 for a variant not seen before, so
// the entries stand in order of first appearance.
void PlayerDataManager::AddCount(Counts& counts, const std::string& variantID) {
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.BuildingID == variantID; });
    if (it != counts.end()) {
        ++it->Count;
    } else {
        counts.push_back({variantID, 1});
    }
}

// An entry that drops to 0 stays in the list, so readers have to look at Count and not at the mere
// presence of a variant. A variant without an entry is ignored.
void PlayerDataManager::RemoveCount(Counts& counts, const std::string& variantID) {
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.BuildingID == variantID; });
    if (it != counts.end()) {
        --it->Count;
    }
}

// Both the unique ID and the anchor cell have to match, so the caller must pass the cell the
// record holds now. The result shares ownership of the stored record, and changes made through it
// are changes to the town. Deleted records are not found.
PlayerDataManager::BuildingPtr PlayerDataManager::FindBuildingRecord(const std::string& uniqueID,
                                                                     Engine::Vec2Int cell) const {
    for (const BuildingPtr& record : worldData->AllBuildings) {
        if (!record->IsDeleted && record->BuildingUniqueID == uniqueID && record->MatrixPosition() == cell) {
            return record;
        }
    }
    return nullptr;
}

// Gives null for a building that is not in operation. Callers then leave the record's income and
// crafting fields as they were, so the values from before are written again instead of being lost.
MapBuilding* PlayerDataManager::FindActiveBuilding(const std::string& uniqueID, Engine::Vec2Int cell) const {
    for (MapBuilding* b : runtimeBuildings) {
        if (b && b->IsActiveAndOperation() && b->BuildingUniqueID() == uniqueID &&
            b->MatrixPosition() == cell) {
            return b;
        }
    }
    return nullptr;
}

// Ponds are told apart by variant alone, without a cell, because tiles bought later are merged
// into the pond records.
MapPond* PlayerDataManager::FindRuntimePond(const std::string& variantID) const {
    for (MapPond* pond : runtimePonds) {
        if (pond && pond->PondVariantID() && pond->PondVariantID()->VariantID == variantID) {
            return pond;
        }
    }
    return nullptr;
}

void PlayerDataManager::RefreshIncome(PlayerBuildingData& record, MapBuilding& building) const {
    record.IncomeNotClaimedYet = building.GetIncomeNotClaimedYet();
}

void PlayerDataManager::RefreshCrafting(PlayerBuildingData& record, MapBuilding& building) const {
    // A running job fills three fields that belong together. Without one all three are reset, as a
    // leftover item or finish time would describe a job that is already over.
    std::optional<PlayerItemTransmissionData> crafting = building.GetCurrentCrafting();
    if (crafting) {
        record.LastCraftingItem = crafting->ItemData ? crafting->ItemData->Item_ID : std::string();
        record.LastCraftingItemAmount = crafting->Amount;
        record.LastCraftingFinishTimeLeft = building.GetFinishCraftingTime();
    } else {
        record.LastCraftingItem.clear();
        record.LastCraftingItemAmount = 0;
        record.LastCraftingFinishTimeLeft = 0;
    }
}

// The live values are copied in before the write; the other way round the store would be one
// change behind. No save is requested here, which SaveBuildingRecord adds.
void PlayerDataManager::RefreshAndWriteBuilding(PlayerBuildingData& record) const {
    if (MapBuilding* building = FindActiveBuilding(record.BuildingUniqueID, record.MatrixPosition())) {
        RefreshIncome(record, *building);
        RefreshCrafting(record, *building);
    }
    worldData->SaveBuildingData(record);
}

void PlayerDataManager::SaveBuildingRecord(PlayerBuildingData& record) {
    RefreshAndWriteBuilding(record);
    RequestSave();
}

void PlayerDataManager::RefreshPondRecords() {
    for (MapPond* pond : runtimePonds) {
        if (!pond || !pond->PondVariantID()) {
            continue;
        }
        // A record without a live pond is not touched and keeps its last frog count and date.
        for (const PondPtr& record : worldData->AllPlayerPonds) {
            if (record->VariantsID == pond->PondVariantID()->VariantID) {
                // The count and the date go together: from both, the next start rebuilds the
                // frogs still to come.
                record->FrogSpawnedCount = pond->FrogSpawnedCount();
                record->LastModifyDate = pond->LastModifiedDate().Ticks();
                break;
            }
        }
    }
}

// Puts the ponds into the store without requesting a save, so that OnDeletedPond and SaveAllData
// can each do that once at their end.
void PlayerDataManager::SaveAllPonds() {
    RefreshPondRecords();
    worldData->SavePondData();
}

void PlayerDataManager::BuildingTutorialCheck(MapBuilding& building) {
    // The two checks are independent, and one building may set off both tutorials. Neither is
    // marked as done here, so the trigger comes again with the next fitting building or load until
    // the tutorial has been saved.
    if (!tutorialData.IsTutorialSaved(_refs.buildingCraftTutorialID) && building.IsCraftingBuilding()) {
        StaticEventsManager::TriggerTutorial.Invoke(_refs.buildingCraftTutorialID, 0);
    }
    if (!tutorialData.IsTutorialSaved(_refs.buildingPicnicMatTutorialID) && _refs.picnicMatBuildingID &&
        _refs.picnicMatBuildingID->CompareID(building.BuildingVariantID())) {
        StaticEventsManager::TriggerTutorial.Invoke(_refs.buildingPicnicMatTutorialID, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

void PlayerDataManager::OnBuildingPurchased(const BuildingPtr& record) {
    if (!record) {
        return;
    }
    // The record joins the town first because that gives it the unique ID by which it is saved and
    // found again. It is counted as owned now; the world count and the operating list follow in
    // OnConstructionFinished.
    worldData->AddingBuilding(record);
    AddCount(runtimeDataBuildingDatas, record->BuildingVariantID);
    SaveBuildingRecord(*record);
}

void PlayerDataManager::OnConstructionFinished(const std::string& uniqueID, Engine::Vec2Int cell,
                                               std::int64_t finishTicks) {
    BuildingPtr record = FindBuildingRecord(uniqueID, cell);
    if (!record) {
        return;
    }
    // Set before the builder gets the record, so that the building is rebuilt with its new finish
    // date.
    record->FinishConstructionDate = finishTicks;
    MapBuilding* building = _refs.objectBuilder ? _refs.objectBuilder->LoadObject(*record) : nullptr;
    if (building) {
        runtimeBuildings.push_back(building);
        AddCount(runtimeDataBuildings, record->BuildingVariantID);
        StaticEventsManager::OnBuildingBuilded.Invoke(building);
        World::IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
        if (World::IBaseGround* ground = grid ? grid->GetGridBaseByMatrix(cell) : nullptr) {
            // Level 1 means a first construction has ended. A building that reaches level 2 or
            // more comes from an upgrade and gets the upgrade effect instead.
            StaticEventsManager::SpawnParticleEffect.Invoke(
                ground->GetWorldPosition(), record->LevelBuilding == 1
                                                ? ParticleEffectObj::Particle_Effect_ID::ConstructionFinish
                                                : ParticleEffectObj::Particle_Effect_ID::BuildingUpgrade);
        }
        BuildingTutorialCheck(*building);
    }
    // Saved even when no map object came back, so the new finish date is kept for the next load.
    SaveBuildingRecord(*record);
}

void PlayerDataManager::OnInitializeUpgradeBuilding(const BuildingPtr& upgraded) {
    if (!upgraded) {
        return;
    }
    for (BuildingPtr& stored : worldData->AllBuildings) {
        if (!stored->IsDeleted && stored->SamePlacement(*upgraded)) {
            // The upgrade arrives as a record of its own. It takes over the original build date
            // and then replaces the old record in the same slot, which keeps the indexes of the
            // other records unchanged.
            upgraded->BuildDate = stored->BuildDate;
            stored = upgraded;
            // The building leaves the town for its construction site; finishing the upgrade
            // counts it in again, so it must not be counted twice.
            RemoveCount(runtimeDataBuildings, upgraded->BuildingVariantID);
            break;
        }
    }
    SaveBuildingRecord(*upgraded);
}

void PlayerDataManager::OnBuildingDataModified(const BuildingPtr& record) {
    if (!record) {
        return;
    }
    for (BuildingPtr& stored : worldData->AllBuildings) {
        // Matches by anchor cell alone, so the new record may replace one with another unique ID.
        // Deleted records have to be skipped because they keep their old cell, where a live
        // building may stand by now.
        if (!stored->IsDeleted && stored->MatrixPosition() == record->MatrixPosition()) {
            stored = record;
            break;
        }
    }
    SaveBuildingRecord(*record);
}

void PlayerDataManager::OnBuildingEdited(const std::string& uniqueID, Engine::Vec2Int cell, bool isDeleted,
                                         MapObjectId kind) {
    if (kind == MapObjectId::Building) {
        // Searched by unique ID without the cell, because the cell passed in is the new position:
        // a building moved from (2,3) to (5,3) is still recorded at (2,3) at this point.
        auto it = std::find_if(
            worldData->AllBuildings.begin(), worldData->AllBuildings.end(),
            [&](const BuildingPtr& r) { return !r->IsDeleted && r->BuildingUniqueID == uniqueID; });
        if (it == worldData->AllBuildings.end()) {
            return;
        }
        PlayerBuildingData& record = **it;
        // Once the flag is set the lookups pass this record over, so a later edit with the same ID
        // cannot bring it back.
        record.IsDeleted = isDeleted;
        record.SetMatrixPosition(cell);
        if (isDeleted) {
            RemoveCount(runtimeDataBuildings, record.BuildingVariantID);
            RemoveCount(runtimeDataBuildingDatas, record.BuildingVariantID);
        }
        SaveBuildingRecord(record);
    } else if (kind == MapObjectId::Decoration) {
        // Same search as for buildings, again by unique ID because the cell is the new one.
        // Decorations have a single count to lower and no live state to copy before the write.
        auto it = std::find_if(
            worldData->AllDecorations.begin(), worldData->AllDecorations.end(),
            [&](const DecorationPtr& r) { return !r->IsDeleted && r->DecorationUniqueID == uniqueID; });
        if (it == worldData->AllDecorations.end()) {
            return;
        }
        PlayerDecorationData& record = **it;
        record.IsDeleted = isDeleted;
        record.SetMatrixPosition(cell);
        if (isDeleted) {
            RemoveCount(runtimeDataDecorations, record.DecorationVariantID);
        }
        worldData->SaveDecorationData(record);
        RequestSave();
    }
}

void PlayerDataManager::OnBuildingFunctionUpdate(MapBuilding* building) {
    if (!building) {
        return;
    }
    BuildingPtr record = FindBuildingRecord(building->BuildingUniqueID(), building->MatrixPosition());
    if (!record) {
        return;
    }
    // Copies the crafting state and leaves the income field alone, just as OnBuildingIncome below
    // does the reverse. If the building is not in operation, the record is written as it stands.
    if (MapBuilding* active = FindActiveBuilding(record->BuildingUniqueID, record->MatrixPosition())) {
        RefreshCrafting(*record, *active);
    }
    worldData->SaveBuildingData(*record);
    RequestSave();
}

void PlayerDataManager::OnBuildingIncome(MapBuilding* building) {
    if (!building) {
        return;
    }
    BuildingPtr record = FindBuildingRecord(building->BuildingUniqueID(), building->MatrixPosition());
    if (!record) {
        return;
    }
    if (MapBuilding* active = FindActiveBuilding(record->BuildingUniqueID, record->MatrixPosition())) {
        RefreshIncome(*record, *active);
    }
    worldData->SaveBuildingData(*record);
    RequestSave();
}

void PlayerDataManager::OnDecorationPurchased(const DecorationPtr& record) {
    if (!record) {
        return;
    }
    // A decoration is complete on purchase, so it is recorded, counted and built in one go. The
    // record is saved whether or not the builder returns an object.
    worldData->AddingDecoration(record);
    AddCount(runtimeDataDecorations, record->DecorationVariantID);
    if (MapDecoration* decoration =
            _refs.objectBuilder ? _refs.objectBuilder->LoadObject(*record) : nullptr) {
        runtimeDecorations.push_back(decoration);
    }
    worldData->SaveDecorationData(*record);
    RequestSave();
}

void PlayerDataManager::OnPondPurchased(const PondPtr& record) {
    if (!record) {
        return;
    }
    // The ponds' own state first, so that the merge's purchase date is the one that stays.
    RefreshPondRecords();
    PondPtr merged = worldData->AddingPond(record);
    worldData->SavePondData();
    RequestSave();
    if (!_refs.objectBuilder || !merged) {
        return;
    }
    // Tiles that were merged into a pond already on the map update that pond in place. A variant
    // without a live pond gets a new object, and OnPondBuilded goes out for that case alone. The
    // purchase is already in the store by then, so it does not depend on the builder.
    if (MapPond* pond = FindRuntimePond(merged->VariantsID)) {
        _refs.objectBuilder->UpdatePlayerPond(pond, *merged, true);
    } else if (MapPond* created = _refs.objectBuilder->LoadObject(*merged)) {
        runtimePonds.push_back(created);
        StaticEventsManager::OnPondBuilded.Invoke(created);
    }
}

void PlayerDataManager::OnDeletedPond(const std::vector<Engine::Vec2Int>& cells) {
    // The world data trims its records first and returns the affected ponds, whose map objects are
    // then brought in line.
    for (const PondPtr& trimmed : worldData->RemovingPondTiles(cells)) {
        MapPond* pond = FindRuntimePond(trimmed->VariantsID);
        if (pond && _refs.objectBuilder) {
            _refs.objectBuilder->UpdatePlayerPond(pond, *trimmed, false);
        }
    }
    // Comes after the map ponds were updated, so the frog counts and dates copied into the records
    // are those of the trimmed ponds.
    SaveAllPonds();
    RequestSave();
}

void PlayerDataManager::OnExpandMapPurchased(const std::shared_ptr<World::ExpandMapData>& region) {
    if (region) {
        for (const auto& stored : worldData->MapDatas) {
            if (stored->SameRegion(*region)) {
                // The stored region is flagged instead of being replaced by the one passed in.
                // With a null or unknown region nothing is unlocked, and the list is saved as it
                // was.
                stored->IsUnlocked = true;
                break;
            }
        }
    }
    worldData->SaveExpandData();
    RequestSave();
}

void PlayerDataManager::OnChangeWorldName(const std::string& name) {
    worldData->SaveTownName(name);
    RequestSave();
    // The name comes in through OnChangeWorldName and goes out through SetWorldName, a different
    // channel, so the announcement does not lead back into this handler.
    StaticEventsManager::SetWorldName.Invoke(name);
}

void PlayerDataManager::OnCurrencyUpdate() {
    currencyData.SaveData();
    RequestSave();
}

void PlayerDataManager::SaveAllData() {
    // Brings the live state of ponds and buildings into the records, then writes the lists whole
    // and requests a single save. Regions and the town name are left out because their own
    // handlers store them as soon as they change.
    SaveAllPonds();
    for (const BuildingPtr& record : worldData->AllBuildings) {
        // A deleted record is not refreshed, so it keeps the values it had when the building was
        // taken off the map.
        if (MapBuilding* building = FindActiveBuilding(record->BuildingUniqueID, record->MatrixPosition());
            building && !record->IsDeleted) {
            RefreshIncome(*record, *building);
            RefreshCrafting(*record, *building);
        }
    }
    worldData->SaveBuildingData();
    worldData->SaveDecorationData();
    currencyData.SaveData();
    RequestSave();
}

}  // namespace Mirewick
