#pragma once

#include <vector>

#include "core/ObjPoolingManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class MilestonesContentSection;
}

class MilestoneManager;
class BuildingCountProgressReporter;

/// The milestones' part of the scene: the manager with its panel and the Goals button's plaque,
/// and the reporter of building changes.
class MilestonesAssembly {
public:
    struct Parts {
        MilestoneManager* manager = nullptr;
        BuildingCountProgressReporter* buildingProgress = nullptr;
    };

    /// For the scene's one object pool: the panel's entries.
    static std::vector<Mirewick::ObjPoolingTemplate> PoolTemplates();

    /// Adds the components under `managers` and the panel under `canvas`; `goalsButton` is the
    /// main interface's Goals button (may be null).
    static Parts Build(Engine::SceneObject& canvas, Engine::SceneObject& managers,
                       const Mirewick::MilestonesContentSection& content, Engine::UiButton* goalsButton);
};
