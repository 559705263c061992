/*
 * Connects the pond classes to the rest of the scene in three separate steps. Each takes what it
 * needs from the context's registry or loaded content, where Require is used for what the step
 * depends on and Find for the optional frog calls. The panel step also publishes the finished
 * LandscapingManager in the registry for others to look up.
 */
#include "ponds/PondsAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "engine/SceneObject.h"
#include "engine/TileLayer.h"
#include "ponds/LandscapingDrawBuilder.h"
#include "ponds/LandscapingManager.h"
#include "ponds/LandscapingPanelView.h"
#include "ponds/MapPond.h"
#include "ponds/PondWaterAnimator.h"
#include "ponds/PondsContentSection.h"
#include "shop/ShopContentSection.h"
#include "tutorial/FTUE_TutorialScenario.h"
#include "ui/MainInterfaceView.h"
#include "world/MapObjectBuilder.h"

namespace Mirewick {

void PondsAssembly::BuildWater(AssemblyContext& ctx) {
    auto& tiles = ctx.registry.Require<Engine::TileLayer>();
    // The animator sits on the same object as the layer it is given, so its raw pointer refers to
    // a sibling component.
    tiles.Object().AddComponent<World::PondWaterAnimator>(&tiles);
}

void PondsAssembly::BuildPondBuilding(AssemblyContext& ctx) {
    World::MapObjectBuilder::References& builderRefs = ctx.registry.Require<World::MapObjectBuilder>().Refs();
    // The builder receives addresses into the content sections, not copies, so the loaded content
    // must outlive its use of them.
    builderRefs.pondsTilesStaticData = &ctx.content.Require<PondsContentSection>().Catalogue();
    builderRefs.pondsShopData = &ctx.content.Require<ShopContentSection>().PondShopData();
    builderRefs.tileDeletSelectedTemplate = World::LandscapingPanelView::TileSelectorTemplate();
    // Ponds call frogs to swim with the frog agent's two moves: to a pond tile and back to town.
    // Without frogs in the scene a pond calls no swimmer.
    if (const auto* frogCalls = ctx.registry.Find<World::MapPond::FrogCalls>()) {
        builderRefs.pondFrogCalls = *frogCalls;
    }
}

void PondsAssembly::BuildLandscapingPanel(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    const auto& mainWidgets = ctx.registry.Require<MainInterfaceView::Widgets>();
    // The result bundles references for two components: the drawing part goes to
    // LandscapingDrawBuilder and the manager part to LandscapingManager, which is completed step
    // by step below.
    auto ponds = World::LandscapingPanelView::Build(canvas, mainWidgets.openLandscapingButton);
    World::LandscapingPanelView::ApplyContent(ponds, ctx.content.Require<ShopContentSection>());
    ponds.manager.objectBuilder = &ctx.registry.Require<World::MapObjectBuilder>();
    auto& drawing = canvas.CreateChild("LandscapingDrawBuilder");
    ctx.startup.RegisterInitialize("_landscapingDrawBuilder",
                                   drawing.AddComponent<World::LandscapingDrawBuilder>(ponds.drawing));
    // The opening tutorial moves on once its pond is drawn, and drives the pond panel's
    // scripted purchase.
    ponds.manager.onBuildPondTutorialFinished = [] {
        // The lambda captures nothing, so it stays valid after this function and its context are
        // gone.
        FTUE_TutorialScenario::OnBuildPondTutorialFinished.Invoke();
    };
    auto& landscaping = canvas.CreateChild("LandscapingManager");
    // The manager's references are moved away here, so the builder pointer and the tutorial
    // callback have to be set before this line.
    ctx.registry.Provide(landscaping.AddComponent<World::LandscapingManager>(std::move(ponds.manager)));
    ctx.CloseOnBackKey("_closeLandscapingButton");
    ctx.CloseOnBackKey("_closeButton");
}

}  // namespace Mirewick
