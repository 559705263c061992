/*
 * Builds the town's scene objects and connects them through the context: content supplies the
 * data, the registry lets one step find what another made, and start-up gets the components to
 * initialize. `BuildTown` provides the camera controller and the grid that `BuildStartView` and
 * `BuildBuilder` require, so it has to run before both. `BuildStartView` also needs the main
 * interface's widgets in the registry. The construction panel and the land prompt take nothing
 * from the registry. The construction panel is not registered for start-up either, since it
 * installs its own hooks on its first frame.
 */
#include "world/WorldAssembly.h"

#include <algorithm>

#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/Camera2D.h"
#include "engine/Scene.h"
#include "engine/TileLayer.h"
#include "engine/audio/AudioSynth.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "ponds/PondsContentSection.h"
#include "shop/ListingObjUITimer.h"
#include "ui/MainInterfaceView.h"
#include "ui/TweenAnimationPanel.h"
#include "world/CameraController.h"
#include "world/CameraStartView.h"
#include "world/ExpansionContentSection.h"
#include "world/GridCellTemplates.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapExpand.h"
#include "world/MapInGridSystem.h"
#include "world/MapObjectBuilder.h"
#include "world/PlayerInputListener.h"
#include "world/PointerDragController.h"
#include "world/PointerDragPanel.h"
#include "world/PurchaseExpandMapPrompt.h"
#include "world/PurchaseExpandMapPromptView.h"
#include "world/SO_ExpandMapStaticData.h"
#include "world/UnderConstructorUI.h"

namespace Mirewick {

namespace {

// Just under the skip-time prompt it opens.
constexpr int SORT_CONSTRUCTION_PANEL = 780;

/// The town's extent in world units around the grid's centre, for the camera's bounds.
struct TownExtent {
    // These defaults apply when the content lists no regions: 24 by 24 units around the origin.
    Engine::Vec2 min{-12, -12};
    Engine::Vec2 max{12, 12};
};

// Takes the smallest rectangle that holds all regions, open or locked, so the camera's bounds
// already cover land that is yet to be bought.
TownExtent ExtentOf(const SO_ExpandMapStaticData& expansion) {
    const auto& regions = expansion.ExpandMapDefaultDatas;
    if (regions.empty()) {
        return {};
    }
    // Starts from a real region and not from zero, so a town whose indices all lie far from zero
    // does not get a stretched rectangle.
    Engine::Vec2Int lo = regions.front().StartMatrixIndex;
    Engine::Vec2Int hi = regions.front().EndMatrixIndex;
    for (const auto& r : regions) {
        // Both corners of a region go into the minimum and the maximum, so it does not matter
        // which of them is the larger.
        lo = {std::min({lo.x, r.StartMatrixIndex.x, r.EndMatrixIndex.x}),
              std::min({lo.y, r.StartMatrixIndex.y, r.EndMatrixIndex.y})};
        hi = {std::max({hi.x, r.StartMatrixIndex.x, r.EndMatrixIndex.x}),
              std::max({hi.y, r.StartMatrixIndex.y, r.EndMatrixIndex.y})};
    }
    // The grid puts the centre cell of its bounding rectangle at the world origin; one border
    // row of bushes lies around it.
    const float w = float(hi.x - lo.x + 1);
    // The end cells belong to the region, hence the extra one: rows 0 to 19 make 20, not 19.
    const float h = float(hi.y - lo.y + 1);
    // A cell counts as one world unit. With 20 cells, half is 10 and the border row adds 1, so
    // that axis runs from -11 to 11.
    return {{-w / 2.0f - 1.0f, -h / 2.0f - 1.0f}, {w / 2.0f + 1.0f, h / 2.0f + 1.0f}};
}

}  // namespace

void WorldAssembly::BuildTown(AssemblyContext& ctx) {
    Engine::Scene& scene = ctx.scene;
    Engine::SceneObject& managers = ctx.Managers();

    // The world camera and the player's pointer on the town.
    const TownExtent extent = ExtentOf(ctx.content.Require<ExpansionContentSection>().Data());
    auto& cameraObject = scene.CreateObject("WorldCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera2D>(7.0f);
    camera.SetBackgroundColor({0.36f, 0.55f, 0.3f, 1.0f});
    // Provided for `BuildStartView`, which adds the start view to this same camera object.
    ctx.registry.Provide(
        cameraObject.AddComponent<World::CameraController>(extent.min, extent.max, 3.0f, 14.0f));
    ctx.startup.RegisterInitialize(
        "_inputListener",
        managers.CreateChild("PlayerInputListener").AddComponent<World::PlayerInputListener>());

    // The town grid.
    auto& gridObject = scene.CreateObject("MapInGridSystem");
    auto& grid = gridObject.AddComponent<World::MapInGridSystem>();
    // The tile size of one unit matches `ExtentOf`, which counts cells as world units; changing
    // one alone would put the camera's bounds out of step with the town.
    auto& tiles = gridObject.CreateChild("Tiles").AddComponent<Engine::TileLayer>(Engine::Vec2{1, 1});
    grid.SetTileLayer(&tiles);
    grid.SetBaseGroundTemplate(World::GridCellTemplates::BaseGroundTemplate());
    grid.SetBoundBaseGroundTemplate(World::GridCellTemplates::BoundBaseGroundTemplate());
    grid.SetExpandMapParent(&gridObject.CreateChild("ExpandMaps"));
    grid.SetMapExpandTemplate(World::MapExpand::Template());
    // The grid receives the catalogue's address, so the content has to stay alive as long as the
    // grid uses it.
    grid.SetPondTilesStaticData(&ctx.content.Require<PondsContentSection>().Catalogue());
    ctx.registry.Provide(grid);
    ctx.registry.Provide(tiles);
    // Registered once the layer, templates, parent and pond catalogue are all set, so `Initialize`
    // finds them in place.
    ctx.startup.RegisterInitialize("_gridSystem", grid);
}

void WorldAssembly::BuildStartView(AssemblyContext& ctx) {
    // `Require` is used for all three parts, so the camera, the grid and the main interface have
    // to be provided before this step.
    auto& camera = ctx.registry.Require<World::CameraController>();
    camera.Object().AddComponent<World::CameraStartView>(
        camera, ctx.registry.Require<World::MapInGridSystem>(),
        ctx.registry.Require<MainInterfaceView::Widgets>().root);
}

void WorldAssembly::BuildBuilder(AssemblyContext& ctx) {
    Engine::Scene& scene = ctx.scene;
    Engine::SceneObject& managers = ctx.Managers();
    const auto& buildings = ctx.content.Require<BuildingsContentSection>().Catalogue();
    auto& grid = ctx.registry.Require<World::MapInGridSystem>();

    // The builder of everything that stands on the grid, and its construction sites.
    World::MapBuilderConstructorTemplate::Register(
        scene, {ctx.Sound(Engine::AudioSynth::PANEL_OPEN), ctx.Sound(Engine::AudioSynth::BUTTON_CLICK)});
    auto& builder = managers.CreateChild("MapObjectBuilder").AddComponent<World::MapObjectBuilder>();
    // A reference to the builder's own fields, so the assignments below write straight into the
    // component. They come after its creation but before it is registered for `Initialize`. The
    // grid and the catalogues are plain addresses that the builder does not own.
    World::MapObjectBuilder::References& builderRefs = builder.Refs();
    builderRefs.mapGridSystem = &grid;
    builderRefs.buildingStaticData = &buildings;
    builderRefs.decorationStaticData = &ctx.content.Require<DecorationsContentSection>().Catalogue();
    builderRefs.sfxOnBuildingPlaced = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    builderRefs.sfxOnCancelPlaced = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    builderRefs.sfxOnBuilding = ctx.Sound(Engine::AudioSynth::BUILD_HAMMER);
    builderRefs.sfxOnBuildingDestroyed = ctx.Sound(Engine::AudioSynth::SPLASH);
    builderRefs.sfxOnShowPromptBuildingUpgrade = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    builderRefs.sfxOnConfirmBuildingUpgrade = ctx.Sound(Engine::AudioSynth::UPGRADE_FANFARE);
    builderRefs.sfxClaimIncome = ctx.Sound(Engine::AudioSynth::PEBBLE_COLLECT);
    ctx.registry.Provide(builder);
    // The same builder is provided again under two interfaces, so that users can ask for the
    // narrow role they need without knowing the concrete class.
    ctx.registry.Provide<World::IMapObjectBuilderLoader>(builder);
    ctx.registry.Provide<World::IPurchaseBatchBuilder>(builder);
    ctx.startup.RegisterInitialize("_mapBuilder", builder);

    // Edit mode: the drag-and-place panel and its controller, whose hooks the shop and the
    // builder call.
    auto dragAuthored = World::PointerDragPanel::Build(scene);
    // Filled in before the struct goes to the controller on the next line.
    dragAuthored.buildingCatalogue = &buildings;
    managers.CreateChild("PointerDragController").AddComponent<World::PointerDragController>(dragAuthored);
    ctx.CloseOnBackKey("_closeButton");
}

void WorldAssembly::BuildConstructionPanel(AssemblyContext& ctx) {
    using Engine::UiAnchor;
    using Engine::UiLayout;
    Engine::SceneObject& canvas = ctx.Canvas();
    // The building's name over "(Under Construction)", its picture, the bar with the time left
    // under it, and the button: one column, so none of them can cover another.
    auto prompt =
        UiKit::MakePrompt(canvas, "_constructionPanel", "", "", SORT_CONSTRUCTION_PANEL, {860, 900}, 2);
    // Kept aside until the panel component exists, which then plays it on each opening.
    std::function<void()> openAnimation = TweenAnimationPanel::AttachTo(*prompt.panel);
    // The panel has no use for the prompt's message line, so it is switched off; the title alone
    // carries the name and the construction note.
    prompt.message->Object().SetActive(false);
    auto* title = prompt.title;
    // The row is as high as the largest picture `UnderConstructorUI` allows, 258.5, so a fitted
    // picture does not outgrow it. The 300 by 200 is just a starting size, replaced once a
    // building's picture is fitted.
    auto& icon = UiKit::PromptRow(prompt, "_buildingIconRow", World::UnderConstructorUI::IconMaxSize.y)
                     .CreateChild("_buildingIcon")
                     .AddComponent<Engine::UiImage>(Engine::Sprite(),
                                                    UiLayout::At(UiAnchor::Center, {0, 0}, {300, 200}));
    icon.SetPreserveAspect(true);
    auto& sliderObject =
        UiKit::PromptRow(prompt, "_constructionTimerRow", 44.0f).CreateChild("_constructionTimer");
    auto& slider = UiKit::ProgressBar(sliderObject, UiLayout::Stretch(40, 0, 40, 0));
    auto& timerText = UiKit::Text(UiKit::PromptRow(prompt, "_constructionTimerTextRow", 60.0f),
                                  "_constructionTimerText", "", 44.0f, UiLayout::Stretch(), true);
    timerText.SetColor({0.25f, 0.45f, 0.3f, 1});
    timerText.SetShrinkToFit(28.0f);
    // Sits on the bar's object but is given the text too, so one timer component has both the bar
    // and the time under it.
    auto& timer = sliderObject.AddComponent<ListingObjUITimer>(&slider, &timerText);
    // No click action is attached here; `UnderConstructorUI` subscribes to this button and the
    // close button on its first frame.
    auto& speedUp = UiKit::PromptButton(prompt, "_speedUpButton", Tr("Finish now"),
                                        UiKit::ButtonStyle::Yellow, UiKit::PromptSide::Left, {420, 120});
    auto& close = UiKit::PromptCloseButton(prompt, "_closeConstructionButton");

    World::UnderConstructorUI::Authored authored;
    authored.ui = prompt.root;
    authored.txtTitle = title;
    authored.buildingIcon = &icon;
    authored.timerUI = &timer;
    authored.speedUpButton = &speedUp;
    authored.closeButton = &close;
    // Placed on an object of its own beside the prompt. The panel switches `prompt.root` off when
    // it closes, and the object that carries the component and its hooks must not go off with it.
    auto& panel = canvas.CreateChild("UnderConstructorUI").AddComponent<World::UnderConstructorUI>(authored);
    panel.SetOpeningAnimation(std::move(openAnimation));
    // Has to be the same name as the one given to `PromptCloseButton` above.
    ctx.CloseOnBackKey("_closeConstructionButton");
}

void WorldAssembly::BuildExpandMapPrompt(AssemblyContext& ctx) {
    // The overload that reads the content: widgets, town hall and base price come back filled in,
    // and the two sounds are left to add.
    auto land = World::PurchaseExpandMapPromptView::Build(
        ctx.Canvas(), ctx.content.Require<BuildingsContentSection>().Catalogue(),
        ctx.content.Require<ExpansionContentSection>().Data());
    land.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    land.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    // The component goes on the canvas itself, not on the prompt's root, which starts hidden.
    // `land` is not used after this, so it is moved, price list and animation included.
    ctx.startup.RegisterInitialize(
        "_expandMapPrompt", ctx.Canvas().AddComponent<World::PurchaseExpandMapPrompt>(std::move(land)));
}

}  // namespace Mirewick
