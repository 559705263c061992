#pragma once

#include "core/ObjPoolingManager.h"
#include "frogs/Frog.h"
#include "frogs/FrogCountEvent.h"

namespace Engine {
class SceneObject;
class TileLayer;
}  // namespace Engine

namespace Mirewick {
class AssemblyContext;
class FrogsContentSection;
}  // namespace Mirewick

namespace Mirewick::World {
class MapInGridSystem;
}

class AStarManager;
class FrogInitializeSpawner;
class FrogManager;
class PathfindingService;

/// The frogs' part of the scene: path-finding, the frog manager and spawner, and the pooled
/// frog object ("Frog": path requester, body sprite with its animator, splash).
class FrogsAssembly {
public:
    /// The frog-count milestone requirement and lifetime counter the manager reports to.
    static constexpr const char* FROG_COUNT_REQUIREMENT_ID = "Requirement_FrogCount";
    static constexpr const char* FROG_COUNT_EVENT_NAME = "Frog_Came_To_Town";

    struct Parts {
        PathfindingService* paths = nullptr;
        AStarManager* astar = nullptr;
        FrogManager* manager = nullptr;
        FrogInitializeSpawner* spawner = nullptr;
        /// For the scene's object pool.
        Mirewick::ObjPoolingTemplate frogPool;
    };

    /// The frogs in the game scene: `Build` on the managers' object with the world's grid and
    /// tiles and the frogs' content, the spawner's start-up step, the frogs' template in the
    /// scene's object pool (`Mirewick::ObjPoolingManager`), and the two moves ponds make with a frog (`World::MapPond::FrogCalls`).
    static void BuildFrogs(Mirewick::AssemblyContext& ctx);

    /// Adds the components under `managers` and a "Frogs" object for the frogs themselves.
    /// `content` gives the frogs' look and feel and their milestone requirement (the game's own
    /// values without it).
    static Parts Build(Engine::SceneObject& managers, Engine::TileLayer& tiles,
                       const Mirewick::World::MapInGridSystem& grid,
                       const Mirewick::FrogsContentSection* content = nullptr,
                       const Mirewick::SO_ID* sfxOnSplash = nullptr);

    /// The frog's hop, swim and look as the game ships them.
    static Frog::Authored DefaultFrog(const Mirewick::SO_ID* sfxOnSplash = nullptr);
    /// The pool entry that makes frogs searching on `service`.
    static Mirewick::ObjPoolingTemplate FrogPoolTemplate(PathfindingService* service,
                                                         Frog::Authored authored);

    /// The two moves a pond or a facility makes with a frog it called, for callers that hold
    /// them as plain functions: a target (the callback runs once the frog has jumped in), and
    /// back to wandering the town. A missing frog is ignored.
    static void SendFrogToTarget(Frog* frog, Engine::Vec3 position,
                                 const Mirewick::SO_BuildingID* destination, std::function<void()> onArrived);
    static void SendFrogToWorld(Frog* frog);
};
