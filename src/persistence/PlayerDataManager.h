#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWorldData.h"
#include "tutorial/PlayerTutorialData.h"
#include "world/IMapObject.h"

namespace Mirewick {

class IRuntimeTimerController;
class SO_BuildingID;
class SO_ExpandMapStaticData;
class SO_ID;
class SO_PondID;
class TownSaveKeys;

namespace World {
class IMapObjectBuilderLoader;
class MapBuilding;
class MapDecoration;
class MapPond;
}  // namespace World

/// Owns the player's saved state while the game runs: the town, the tutorials and the balances.
///
/// At start-up it decides between a new game and the saved one. Only a player who finished the
/// first-time tutorial gets the saved town back (rebuilt through the map object builder); every
/// other start is a fresh town, so quitting inside the tutorial starts it over (and what that
/// opening had placed is dropped; the records other features keep of that town are cleared
/// before anyone loads them, see `NewTownReset`). A new game raises `SetFTUE`, which starts the first-time
/// tutorial; one that no tutorial follows (nothing listens to `SetFTUE`, or the tutorial is
/// skipped for tests) counts it as done at once, so the town built from there on is the one the
/// next start loads. It keeps run-time
/// lists of what stands on the map and counts per variant (entries are never removed, counts may
/// reach 0), answers the player-data queries, and writes every change to the save store the
/// moment it happens, each write followed by a save request that also notes when the game was
/// last saved (the next start measures time away from it).
///
/// Saved records are matched by unique ID and anchor cell, skipping deleted ones; the first
/// match wins. A record that cannot be found is left alone.
class PlayerDataManager : public Engine::Component {
public:
    static constexpr const char* PLAYER_LAST_SAVED_TIME_DATE_DATA_KEY =
        "Player_Last_Saved_Time_Date_Data_Key";
    static constexpr const char* IS_FOUND_PLAYER_DATA_KEY = "Is_Found_Player_Data_Key";

    /// Content and collaborators, set by the scene assembly before `Initialize`.
    struct References {
        World::IMapObjectBuilderLoader* objectBuilder = nullptr;
        const SO_ID* ftueTutorialID = nullptr;
        const SO_ID* buildingCraftTutorialID = nullptr;
        const SO_ID* buildingPicnicMatTutorialID = nullptr;
        const SO_BuildingID* picnicMatBuildingID = nullptr;
        /// Every tutorial, handed to the tutorial record.
        std::vector<const SO_ID*> TutorialsID;
        const SO_ExpandMapStaticData* expandMapsStaticData = nullptr;
        /// Marks every tutorial finished in a new game instead of starting the first one.
        bool skipTutorial = false;
    };

    PlayerDataManager() = default;
    References& Refs() { return _refs; }

    /// Claims the keys of the town this manager keeps (its own, the town records', the balances'
    /// and the tutorials'), which a new town in place of an unfinished opening starts without.
    static void ClaimTownKeys(TownSaveKeys& keys);

    /// Joins the channels, installs the player-data handlers and loads or starts the town.
    /// Called once, last, by the start-up sequence.
    void Initialize();

    // Read access for the scene and tests.
    bool IsPlayerDataInitialize() const { return isPlayerDataInitialize; }
    std::int32_t PlayerSavingCount() const { return playerSavingCount; }
    Engine::DateTime PlayerLastLoginDate() const { return playerLastLoginDate; }
    const PlayerWorldData* WorldData() const { return worldData.get(); }
    const PlayerTutorialData& TutorialData() const { return tutorialData; }
    const PlayerCurrencyData& CurrencyData() const { return currencyData; }
    const std::vector<World::MapPond*>& RuntimePonds() const { return runtimePonds; }
    const std::vector<World::MapBuilding*>& RuntimeBuildings() const { return runtimeBuildings; }
    const std::vector<World::MapDecoration*>& RuntimeDecorations() const { return runtimeDecorations; }

protected:
    void OnDestroy() override;

private:
    using BuildingPtr = PlayerWorldData::BuildingPtr;
    using DecorationPtr = PlayerWorldData::DecorationPtr;
    using PondPtr = PlayerWorldData::PondPtr;
    using Counts = std::vector<DataPlayerBuildingRuntimeData>;

    void JoinChannels();
    void InstallHandlers();
    void StartNewGame();
    void LoadSavedGame();

    Engine::DateTime Now() const;
    /// Moves the game clock up to the last save when the server reads earlier than that.
    void KeepClockFromGoingBack();
    void RequestSave();

    static void AddCount(Counts& counts, const std::string& variantID);
    static void RemoveCount(Counts& counts, const std::string& variantID);

    BuildingPtr FindBuildingRecord(const std::string& uniqueID, Engine::Vec2Int cell) const;
    /// The operating building on the map with this unique ID at this anchor cell.
    World::MapBuilding* FindActiveBuilding(const std::string& uniqueID, Engine::Vec2Int cell) const;
    World::MapPond* FindRuntimePond(const std::string& variantID) const;
    void RefreshIncome(World::PlayerBuildingData& record, World::MapBuilding& building) const;
    void RefreshCrafting(World::PlayerBuildingData& record, World::MapBuilding& building) const;
    /// Refreshes the record from its building on the map, if it stands there, and writes it.
    void RefreshAndWriteBuilding(World::PlayerBuildingData& record) const;
    void SaveBuildingRecord(World::PlayerBuildingData& record);
    /// Copies each pond's produced frogs and schedule date into its record.
    void RefreshPondRecords();
    void SaveAllPonds();
    void BuildingTutorialCheck(World::MapBuilding& building);

    // Channel handlers.
    void OnConstructionFinished(const std::string& uniqueID, Engine::Vec2Int cell, std::int64_t finishTicks);
    void OnExpandMapPurchased(const std::shared_ptr<World::ExpandMapData>& region);
    void OnPondPurchased(const PondPtr& record);
    void OnBuildingPurchased(const BuildingPtr& record);
    void OnDecorationPurchased(const DecorationPtr& record);
    void OnInitializeUpgradeBuilding(const BuildingPtr& upgraded);
    void OnBuildingEdited(const std::string& uniqueID, Engine::Vec2Int cell, bool isDeleted,
                          World::IMapObject::MapObjectId kind);
    void OnCurrencyUpdate();
    void OnChangeWorldName(const std::string& name);
    void OnDeletedPond(const std::vector<Engine::Vec2Int>& cells);
    void OnBuildingFunctionUpdate(World::MapBuilding* building);
    void OnBuildingIncome(World::MapBuilding* building);
    void OnBuildingDataModified(const BuildingPtr& record);
    void SaveAllData();

    References _refs;
    std::unique_ptr<PlayerWorldData> worldData;
    PlayerTutorialData tutorialData;
    PlayerCurrencyData currencyData;
    std::vector<World::MapPond*> runtimePonds;
    std::vector<World::MapBuilding*> runtimeBuildings;
    std::vector<World::MapDecoration*> runtimeDecorations;
    Counts runtimeDataBuildingDatas;
    Counts runtimeDataBuildings;
    Counts runtimeDataDecorations;
    IRuntimeTimerController* _runtimeTimer = nullptr;
    bool isPlayerDataInitialize = false;
    std::int32_t playerSavingCount = 0;
    Engine::DateTime playerLastLoginDate;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
