#pragma once

#include <vector>

#include "core/ObjPoolingManager.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class GuestsContentSection;
}

class AnimalGuestManager;
class GuestUIManager;

/// The guests' part of the scene: the guest manager and the guest panel.
class GuestsAssembly {
public:
    struct Parts {
        AnimalGuestManager* manager = nullptr;
        GuestUIManager* panel = nullptr;
    };

    static Parts Build(Engine::SceneObject& canvas, Engine::SceneObject& managers,
                       const Mirewick::GuestsContentSection& content);
    /// For the scene's one object pool: the panel's entries.
    static std::vector<Mirewick::ObjPoolingTemplate> PoolTemplates();
};
