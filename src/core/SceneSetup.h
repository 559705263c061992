#pragma once

#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"

class FrogInitializeSpawner;

namespace Mirewick {
class PlayerDataManager;
class VideoPlayer;
class PlayerStatusUI;
class MainUIController;
class ShopController;
class DialogueUI;
class NamingTown;
class UpgradeBuildingPrompt;
}  // namespace Mirewick

namespace Mirewick::World {

class RuntimeTimerController;
class BackpackManager;
class PlayerInputListener;
class ExitGameListener;
class LandscapingDrawBuilder;
class MapInGridSystem;
class MapObjectBuilder;
class PurchaseExpandMapPrompt;

/// Owns the start-up of the one game scene.
///
/// On creation it prepares the static services: the save store is read into memory and the event
/// lists are created afresh. It must be the first component of the scene whose creation step
/// runs: the scene assembly adds it first, inside the same build as every other component, and a
/// build runs creation steps in the order components were added (see `Engine::Scene`), so no
/// subscription made on creation is lost to the re-created lists.
///
/// On its first frame it runs the start-up routine: loading screen, clock, a wait with no
/// time-out for the first server time (and for the backpack, which builds itself on its own
/// first frame), every manager's `Initialize` in a fixed order, the player data last (loading it
/// raises the channels the others have just joined), the path-finding scan, then game-ready.
class SceneSetup : public Engine::Component {
public:
    /// The managers it initialises, in the order it does so.
    struct References {
        std::vector<PlayerStatusUI*> statusUI;
        RuntimeTimerController* timerControl = nullptr;
        /// Not initialised here: awaited, so that items can be added from the first manager on.
        BackpackManager* backpackManager = nullptr;
        PlayerInputListener* inputListener = nullptr;
        ExitGameListener* exitGameListener = nullptr;
        ShopController* shopController = nullptr;
        UpgradeBuildingPrompt* upgradeBuildingPrompt = nullptr;
        MainUIController* mainUIControl = nullptr;
        NamingTown* namingTown = nullptr;
        VideoPlayer* videoPlayer = nullptr;
        DialogueUI* dialogueUI = nullptr;
        MapInGridSystem* gridSystem = nullptr;
        FrogInitializeSpawner* frogInitializeSpawner = nullptr;
        LandscapingDrawBuilder* landscapingDrawBuilder = nullptr;
        PurchaseExpandMapPrompt* expandMapPrompt = nullptr;
        MapObjectBuilder* mapBuilder = nullptr;
        PlayerDataManager* playerData = nullptr;
    };

    SceneSetup() = default;
    /// The managers it drives, set by the scene assembly before the first frame.
    References& Refs() { return _refs; }

    /// True once game-ready has been raised.
    bool IsGameReady() const { return _gameReady; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Engine::Routine StartUp();

    References _refs;
    Engine::Subscription _editingModeRescan;
    bool _gameReady = false;
};

}  // namespace Mirewick::World
