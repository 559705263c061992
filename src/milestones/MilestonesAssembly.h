#pragma once

#include <vector>

#include "core/ObjPoolingManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class AssemblyContext;
class MilestonesContentSection;
}  // namespace Mirewick

class MilestoneManager;
class BuildingCountProgressReporter;

/// The milestones' part of the scene: the manager with its panel and the plaque of the main
/// interface's Goals button, and the reporter of building changes.
///
/// Provides the `MilestoneManager`.
class MilestonesAssembly {
public:
    MilestonesAssembly() = delete;

    struct Parts {
        MilestoneManager* manager = nullptr;
        BuildingCountProgressReporter* buildingProgress = nullptr;
    };

    /// Needs the main interface's buttons (`MainInterfaceView::Widgets`) and the scene's object
    /// pool (`Mirewick::ObjPoolingManager`), which gets the panel's entries. The milestones load
    /// at start-up through `StaticMilestoneManager::OnLoadData`, after the shop and the upgrade
    /// limits have joined their channels.
    static void BuildMilestones(Mirewick::AssemblyContext& ctx);

    /// For the scene's one object pool: the panel's entries.
    static std::vector<Mirewick::ObjPoolingTemplate> PoolTemplates();

    /// Adds the components under `managers` and the panel under `canvas`; `goalsButton` is the
    /// main interface's Goals button (may be null).
    static Parts Build(Engine::SceneObject& canvas, Engine::SceneObject& managers,
                       const Mirewick::MilestonesContentSection& content, Engine::UiButton* goalsButton);
};
