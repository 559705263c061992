/*
 * Builds the milestone panel and its manager and ties them into the scene. BuildMilestones is the
 * full route: it prepares the save key, the object pool and the Goals button, calls Build, and
 * puts the resulting manager in the registry. Build does the construction alone, from the objects
 * passed to it.
 */
#include "milestones/MilestonesAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/TownSaveKeys.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "milestones/BuildingCountProgressReporter.h"
#include "milestones/MilestoneManager.h"
#include "milestones/MilestonePanelView.h"
#include "milestones/MilestonesContentSection.h"
#include "ui/MainInterfaceView.h"

MilestonesAssembly::Parts MilestonesAssembly::Build(Engine::SceneObject& canvas,
                                                    Engine::SceneObject& managers,
                                                    const Mirewick::MilestonesContentSection& content,
                                                    Engine::UiButton* goalsButton) {
    using Mirewick::MilestonePanelView;
    Parts parts;
    MilestoneManager::References refs = MilestonePanelView::Build(canvas, goalsButton);
    // The content has to go in before the next statement, which moves refs into the manager.
    MilestonePanelView::ApplyContent(refs, content);
    parts.manager = &managers.CreateChild("MilestoneManager").AddComponent<MilestoneManager>(std::move(refs));
    // Without a building count type there is nothing to report under, so no reporter is made and
    // buildingProgress stays null.
    if (const auto* type = content.BuildingCountRequirementType()) {
        parts.buildingProgress = &managers.CreateChild("BuildingCountProgressReporter")
                                      .AddComponent<BuildingCountProgressReporter>(type->ID);
    }
    return parts;
}

std::vector<Mirewick::ObjPoolingTemplate> MilestonesAssembly::PoolTemplates() {
    return Mirewick::MilestonePanelView::PoolTemplates();
}

void MilestonesAssembly::BuildMilestones(Mirewick::AssemblyContext& ctx) {
    // The goals reached are the town's: a new town starts at the first, its rewards unpaid and
    // none of their lasting effects re-applied.
    if (auto* townKeys = ctx.registry.Find<Mirewick::TownSaveKeys>()) {
        townKeys->ClaimKey(MilestoneManager::MILESTONE_INDEX_SAVE);
    }
    const auto& mainWidgets = ctx.registry.Require<Mirewick::MainInterfaceView::Widgets>();
    auto& pool = ctx.registry.Require<Mirewick::ObjPoolingManager>();
    for (Mirewick::ObjPoolingTemplate& entry : PoolTemplates()) {
        // The vector is a temporary of this loop, so its entries can be moved out.
        pool.AddTemplate(std::move(entry));
    }
    // The Goals button opens the panel and carries the current milestone's plaque: it shows now
    // that the milestones are here.
    Engine::UiButton* goals = mainWidgets.openMilestoneButton;
    if (goals) {
        goals->Object().SetActive(true);
    }
    const Parts parts =
        Build(ctx.Canvas(), ctx.Managers(), ctx.content.Require<Mirewick::MilestonesContentSection>(), goals);
    // Build sets manager on every path, so it can be dereferenced here without a test.
    ctx.registry.Provide(*parts.manager);
    ctx.CloseOnBackKey("_btnCloseMilestone");
}
