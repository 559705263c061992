#pragma once

#include <vector>

#include "core/ObjPoolingManager.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class AssemblyContext;
class GuestsContentSection;
}  // namespace Mirewick

class AnimalGuestManager;
class GuestUIManager;

/// The guests' part of the scene: the guest manager and the guest panel.
///
/// Provides the `AnimalGuestManager`.
class GuestsAssembly {
public:
    GuestsAssembly() = delete;

    struct Parts {
        AnimalGuestManager* manager = nullptr;
        GuestUIManager* panel = nullptr;
    };

    /// Needs the scene's object pool (`Mirewick::ObjPoolingManager`), which gets the panel's
    /// entries. The guests load at start-up through `StaticAnimalGuestManager::OnLoadData`.
    static void BuildGuests(Mirewick::AssemblyContext& ctx);

    static Parts Build(Engine::SceneObject& canvas, Engine::SceneObject& managers,
                       const Mirewick::GuestsContentSection& content);
    /// For the scene's one object pool: the panel's entries.
    static std::vector<Mirewick::ObjPoolingTemplate> PoolTemplates();
};
