#pragma once

#include "core/ChannelTypes.h"
#include "ponds/LandscapingDrawBuilder.h"
#include "ui/FloatingTextObj.h"
#include "ui/ParticleEffectObj.h"
#include "world/IMapObject.h"

namespace Mirewick {

/// The main hub of the game's event channels. Every field but the last two is an event list
/// created afresh by `Initialize()` when the scene starts; raisers may raise a list before then
/// (nothing happens). `OnGameReady` is a callback list, `ShowConnectionFailedPrompt` a single
/// handler; neither is touched by `Initialize()`.
class StaticEventsManager {
public:
    using IMapObject = World::IMapObject;
    using MapBuilding = World::MapBuilding;
    using MapDecoration = World::MapDecoration;
    using MapPond = World::MapPond;
    using ExpandMapDataPtr = std::shared_ptr<World::ExpandMapData>;
    using PlayerBuildingDataPtr = std::shared_ptr<World::PlayerBuildingData>;

    /// Creates every event list afresh, dropping all listeners.
    static void Initialize();

    static inline Engine::EventList<IMapObject*> OnPlayerInputClickObject;
    /// Payload: editing mode is now on.
    static inline Engine::EventList<bool> OnEditingModeStateChanged;
    /// Payload: a panel is now open.
    static inline Engine::EventList<bool> OnPanelActiveStateChange;
    static inline Engine::EventList<int> OnPlayerPebblesInitialize;
    static inline Engine::EventList<int> OnPlayerPebblesUpdate;
    static inline Engine::EventList<int> OnPlayerShinyPebblesInitialize;
    static inline Engine::EventList<int> OnPlayerShinyPebblesUpdate;
    /// Payload: the clock's runtime seconds after the tick.
    static inline Engine::EventList<int> OnOneSecondRuntime;
    /// A temporary pond tile while drawing; a null tile clears the cell.
    static inline Engine::EventList<Engine::Vec2Int, const Engine::RuleTile*> OnDrawTile;
    static inline Engine::EventList<ExpandMapDataPtr> OnExpandMapPurchased;
    static inline Engine::EventList<const std::vector<ExpandMapDataPtr>&> OnExpandMapDataLoaded;
    static inline Engine::EventList<std::shared_ptr<World::PlayerPondData>> OnPondPurchased;
    static inline Engine::EventList<MapPond*> OnPondBuilded;
    static inline Engine::EventList<const std::vector<MapPond*>&> OnPondLoaded;
    static inline Engine::EventList<PlayerBuildingDataPtr> OnBuildingPurchased;
    static inline Engine::EventList<std::shared_ptr<World::PlayerDecorationData>> OnDecorationPurchased;
    static inline Engine::EventList<MapBuilding*> OnBuildingBuilded;
    /// Entries may be null.
    static inline Engine::EventList<const std::vector<MapBuilding*>&> OnBuildingLoaded;
    /// Unique ID, cell, finish date in ticks.
    static inline Engine::EventList<const std::string&, Engine::Vec2Int, std::int64_t> OnConstructionFinished;
    static inline Engine::EventList<const std::string&, Engine::Vec2, FloatingTextObj::Position_State,
                                    FloatingTextObj::Text_State>
        ShowingFloatingText;
    static inline Engine::EventList<MapBuilding*> SetMapBuildingToModify;
    /// Unique ID, new cell, deleted, kind (Building or Decoration).
    static inline Engine::EventList<const std::string&, Engine::Vec2Int, bool, IMapObject::MapObjectId>
        OnBuildingEdited;
    static inline Engine::EventList<MapBuilding*> SetBuildingToUpgrade;
    static inline Engine::EventList<PlayerBuildingDataPtr> OnInitializeUpgradeBuilding;
    static inline Engine::EventList<MapBuilding*> SetBuildingToDestroy;
    static inline Engine::EventList<MapDecoration*> SetMapDecorationToModify;
    static inline Engine::EventList<MapDecoration*> SetDecorationToDestroy;
    static inline Engine::EventList<int> OnPopulationsFrogUpdate;
    static inline Engine::EventList<Engine::Vec2, ParticleEffectObj::Particle_Effect_ID> SpawnParticleEffect;
    /// Tutorial, stage index.
    static inline Engine::EventList<const SO_ID*, int> TriggerTutorial;
    static inline Engine::EventList<bool> OnPlayerUnderTutorialState;
    static inline Engine::EventList<const std::string&> SetCraftBuildingTutorial;
    static inline Engine::EventList<bool> ShowMainUIState;
    /// Dialogue, called when it ends.
    static inline Engine::EventList<const SO_DialogueData*, Callback> TriggerDialogue;
    static inline Engine::EventList<const Engine::VideoClip*> PlayVideo;
    static inline Engine::EventList<Engine::Vec2> OnPondSpawnFrog;
    /// Frogs to send away.
    static inline Engine::EventList<int> DispossessFrog;
    /// Building, called on confirm.
    static inline Engine::EventList<MapBuilding*, Callback> OnUpgradeBuildingPrompt;
    static inline Engine::EventList<ExpandMapDataPtr> OnExpandMapPrompt;
    static inline Engine::EventList<bool> SetAudioState;
    static inline Engine::EventList<const SO_ID*> PlaySoundEffect;
    static inline Engine::EventList<> NamingTown;
    static inline Engine::EventList<const std::string&> SetWorldName;
    static inline Engine::EventList<const std::string&> OnChangeWorldName;
    static inline Engine::EventList<> SetFTUE;
    static inline Engine::EventList<bool> OnLandscapingMode;
    /// Removed pond tiles.
    static inline Engine::EventList<const std::vector<Engine::Vec2Int>&> OnDeletedPond;
    /// Last saved date, maximum idle hours.
    static inline Engine::EventList<Engine::DateTime, int> SetTimeControllerData;
    static inline Engine::EventList<int> AddRuntimeSecond;
    static inline Engine::EventList<> OnPlayerAFK;
    static inline Engine::EventList<> OnPlayerBackFromAFK;
    static inline Engine::EventList<MapBuilding*> OnBuildingFunctionUpdate;
    static inline Engine::EventList<MapBuilding*> OnBuildingIncome;
    /// Mixer parameter, volume.
    static inline Engine::EventList<const std::string&, float> OnVolumeSetting;
    /// The reward, run when the ad was watched (or a ticket spent), and whether it is still worth
    /// having: the wait it shortens may end while the prompt is open. An empty query means always.
    static inline Engine::EventList<Callback, std::function<bool()>> OpenWatchingAdsPrompt;

    static inline Engine::CallbackList<> OnGameReady;
    /// Show (true) or hide the connection prompt.
    static inline Engine::SingleHandler<void(bool)> ShowConnectionFailedPrompt;
};

}  // namespace Mirewick
