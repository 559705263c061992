/*
 * Gives code without a pointer to the player data manager a set of static slots to ask or command
 * it through. A slot is empty until a handler is assigned, so a caller that may run earlier has to
 * test it first.
 */
#pragma once

#include "core/ChannelTypes.h"

namespace Mirewick::World {

/// Queries and commands answered by the player data manager, which installs every handler when
/// it initialises.
class PlayerDataEvents {
public:
    static inline Engine::SingleHandler<void(std::shared_ptr<PlayerBuildingData>)> OnBuildingDataModified;
    static inline Engine::SingleHandler<void(const SO_ID*)> SavePlayerTutorialData;
    // `ExitGameListener` tests this slot before quitting and takes an empty one to mean that there
    // is no loaded data to save.
    static inline Engine::SingleHandler<void()> SaveAllData;
    static inline Engine::SingleHandler<std::string()> GetTownName;
    static inline Engine::SingleHandler<MapPond*(const SO_PondID*)> GetPlayerPondByID;
    static inline Engine::SingleHandler<MapBuilding*(const SO_BuildingID*)> GetPlayerBuildingByID;
    static inline Engine::SingleHandler<MapBuilding*(const std::string&)> GetSpesificBuildingByUniqueID;
    static inline Engine::SingleHandler<MapBuilding*()> GetPlayerCraftBuilding;
    // The list comes back by value, so adding or removing entries in it does not change the list
    // of the handler.
    static inline Engine::SingleHandler<std::vector<DataPlayerBuildingRuntimeData>()> GetDataPlayerBuildingInWorld;
    static inline Engine::SingleHandler<std::vector<DataPlayerBuildingRuntimeData>()> GetDataPlayerBuildingInData;
    static inline Engine::SingleHandler<std::vector<DataPlayerBuildingRuntimeData>()> GetDataPlayerDecorationInData;
    static inline Engine::SingleHandler<int(const std::string&)> GetDataPlayerPondTileCountInData;
    static inline Engine::SingleHandler<bool(const SO_ID*)> IsTutorialSaved;
};

}  // namespace Mirewick::World
