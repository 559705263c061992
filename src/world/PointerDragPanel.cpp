/*
 * Assembles the widget tree of the edit panel and hands raw pointers to its pieces back in an
 * `Authored` struct, ready for the controller's constructor. `Build` makes a full-screen layer and
 * one group under it, then fills the group with a row of buttons and a row of price tags, laid out
 * from the constants below. No button gets an action here; the controller installs those later.
 * The ghost travels along as a template, so no ghost object exists until that template is run.
 */
#include "world/PointerDragPanel.h"

#include <string>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

// Reference pixels. A step of 160 leaves 20 between two buttons 140 wide.
constexpr float BUTTON_SIZE = 140.0f;
constexpr float BUTTON_STEP = 160.0f;
// Four slots, though there are five buttons: 3 × 160 + 140 = 620, the last button starting at 480
// and ending flush with the group's edge.
constexpr float GROUP_WIDTH = 3.0f * BUTTON_STEP + BUTTON_SIZE;
constexpr float TAG_TOP = 160.0f;
constexpr Vec2 TAG_SIZE{170.0f, 70.0f};
// 160 + 70 = 230, from the buttons' top to the tags' bottom. A row added below must be counted
// here, or the group's size no longer covers what it holds.
constexpr float GROUP_HEIGHT = TAG_TOP + TAG_SIZE.y;

// `x` is the button's left edge measured from the group's left edge, with its top on the group's
// top.
Engine::UiButton& RoundButton(Engine::SceneObject& group, const char* name, const char* icon, float x) {
    auto& button = group.CreateChild(name).AddComponent<Engine::UiButton>(
        Engine::Sprite(std::string("ui/") + icon + ".svg", {128, 128}),
        UiLayout::At(UiAnchor::TopLeft, {x, 0.0f}, {BUTTON_SIZE, BUTTON_SIZE}));
    button.SetPreserveAspect(true);
    return button;
}

// The tag's frame, icon and title are built first because `ListingObjUI` is constructed with
// pointers to the title and icon.
ListingObjUI& PriceTag(Engine::SceneObject& group, const char* name, const char* icon, float x) {
    Engine::SceneObject& tagObject = group.CreateChild(name);
    auto& frame =
        tagObject.AddComponent<Engine::UiWidget>(UiLayout::At(UiAnchor::TopLeft, {x, TAG_TOP}, TAG_SIZE));
    // Price tags only inform, so a press on one goes through to what lies beneath, as with the
    // icon.
    frame.SetBlocksPointer(false);
    auto& iconImage = tagObject.CreateChild("Icon").AddComponent<Engine::UiImage>(
        Engine::Sprite(std::string("ui/") + icon + ".svg", {96, 96}),
        UiLayout::At(UiAnchor::Left, {0.0f, 0.0f}, {64.0f, 64.0f}));
    iconImage.SetBlocksPointer(false);
    auto& title = tagObject.CreateChild("Title").AddComponent<Engine::UiText>(
        "0", 44.0f, UiLayout::Stretch(72.0f, 0.0f, 0.0f, 0.0f));
    title.SetAlignment(Engine::UiTextAlign::Left);
    title.SetBold(true);
    title.SetOutline(4.0f);
    // Long prices shrink from 44 towards 28 to stay within the tag's width.
    title.SetShrinkToFit(28.0f);
    return tagObject.AddComponent<ListingObjUI>(&title, &iconImage);
}

}  // namespace

PointerDragController::Authored PointerDragPanel::Build(Engine::Scene& scene, Engine::SceneObject* parent) {
    PointerDragController::Authored authored;
    Engine::SceneObject& root = scene.CreateObject(PANEL_NAME, parent);
    auto& layer = root.AddComponent<Engine::UiWidget>(UiLayout::FullScreen());
    // The map under the panel keeps taking the finger that drags the object.
    layer.SetBlocksPointer(false);
    layer.SetSortOrder(SORT_ORDER);
    authored.ui = &root;

    Engine::SceneObject& group = root.CreateChild("_followingButtonTransform");
    // The last anchor makes the group's top centre its reference point, matching
    // `followingButtonPositionOffset`, which is measured to that same point. Changing one without
    // the other shifts the buttons sideways from the object.
    auto& groupWidget = group.AddComponent<Engine::UiWidget>(
        UiLayout::At(UiAnchor::TopLeft, {0.0f, 0.0f}, {GROUP_WIDTH, GROUP_HEIGHT}, UiAnchor::Top));
    groupWidget.SetBlocksPointer(false);
    authored.followingButtonTransform = &groupWidget;

    authored.closeButton = &RoundButton(group, "_closeButton", "icon_close", 0.0f);
    authored.cancelButton = &RoundButton(group, "_cancelButton", "icon_undo", BUTTON_STEP);
    // Adding (buying) and placing (moving) never show together, so they share a slot.
    authored.addingButton = &RoundButton(group, "_addingButton", "icon_plus", 2.0f * BUTTON_STEP);
    authored.placingButton = &RoundButton(group, "_placingButton", "icon_ok", 2.0f * BUTTON_STEP);
    authored.applyButton = &RoundButton(group, "_applyButton", "icon_ok", 3.0f * BUTTON_STEP);

    auto& applyText =
        authored.applyButton->Object()
            .CreateChild("applyText")
            .AddComponent<Engine::UiText>(Tr("Buy"), 36.0f,
                                          UiLayout::At(UiAnchor::Bottom, {0.0f, 8.0f}, {BUTTON_SIZE, 48.0f}));
    applyText.SetBold(true);
    applyText.SetOutline(4.0f);
    // The word hangs under the button's lower edge.
    applyText.SetOverhangsParent(true);
    authored.applyText = &applyText;

    // The tags span 130 to 300 and 330 to 500, which leaves 30 between them.
    authored.pebblesPriceTag = &PriceTag(group, "pebblesPriceTag", "pebble", BUTTON_STEP - 30.0f);
    authored.shinyPebblesPriceTag =
        &PriceTag(group, "shinyPebblesPriceTag", "shiny_pebble", 2.0f * BUTTON_STEP + 10.0f);

    authored.followingButtonPositionOffset = BUTTON_GROUP_OFFSET;
    // `buildingCatalogue` stays null here. The caller has to set it before passing the struct on
    // if ghosts are to take their footprints from the catalogue.
    authored.buildingOnEditingTemplate = BuildingGhostTemplate();
    return authored;
}

Engine::ObjectTemplate PointerDragPanel::BuildingGhostTemplate() {
    // The lambda captures nothing, so the template can be kept and run long after `Build` has
    // returned.
    return {GHOST_TEMPLATE_NAME,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& ghost = scene.CreateObject(GHOST_TEMPLATE_NAME, parent);
                auto& picture = ghost.CreateChild("Picture").AddComponent<Engine::SpriteRenderer>();
                picture.SetSortingLayer(GridObject::GRID_LAYER_STR);
                auto& grid = ghost.AddComponent<GridObject>(&picture);
                // The starting size; an even side has its middle between two cells, hence the
                // half-cell pivot offset set next. The two values belong together.
                grid.CreateFootprint({2, 2}, GridSnap::PlacementMarkers());
                grid.SetPivotOffset({0.5f, 0.5f});
                return ghost;
            }};
}

}  // namespace Mirewick::World
