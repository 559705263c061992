#include "milestones/MilestonesAssembly.h"

#include "engine/SceneObject.h"
#include "milestones/BuildingCountProgressReporter.h"
#include "milestones/MilestoneManager.h"
#include "milestones/MilestonePanelView.h"
#include "milestones/MilestonesContentSection.h"

MilestonesAssembly::Parts MilestonesAssembly::Build(Engine::SceneObject& canvas,
                                                    Engine::SceneObject& managers,
                                                    const Mirewick::MilestonesContentSection& content,
                                                    Engine::UiButton* goalsButton) {
    using Mirewick::MilestonePanelView;
    Parts parts;
    MilestoneManager::References refs = MilestonePanelView::Build(canvas, goalsButton);
    MilestonePanelView::ApplyContent(refs, content);
    parts.manager = &managers.CreateChild("MilestoneManager").AddComponent<MilestoneManager>(std::move(refs));
    if (const auto* type = content.BuildingCountRequirementType()) {
        parts.buildingProgress = &managers.CreateChild("BuildingCountProgressReporter")
                                      .AddComponent<BuildingCountProgressReporter>(type->ID);
    }
    return parts;
}

std::vector<Mirewick::ObjPoolingTemplate> MilestonesAssembly::PoolTemplates() {
    return Mirewick::MilestonePanelView::PoolTemplates();
}
