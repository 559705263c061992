/*
 * Puts the naming panel together from the shared PanelLook pieces and hands back pointers to its
 * widgets, which live in the scene under the given parent. Positions are offsets from an anchor on
 * the board, with y growing downwards.
 */
#include "ui/NamingTownView.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

/// Names a frog would be glad to live in.
const std::vector<std::string>& Suggestions() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {
        "Lilypad Hollow", "Reedmere",     "Mossy Bottom", "Puddleby",   "Croakington",
        "Fernbrook",      "Dewdrop Dell", "Tadpole Tarn", "Willowwick", "Ripplestone"};
    return names;
}

}  // namespace

NamingTown::Authored NamingTownView::Build(Engine::SceneObject& parent) {
    NamingTown::Authored a;
    const Look::Board panel =
        Look::DimmedBoard(parent, "NamingTownPanel", "NamingTownBoard",
                          UiLayout::At(UiAnchor::Center, {0, -80}, {900, 640}), SORT_ORDER);
    // The root holds both the dimming and the board, so switching it hides or shows them together.
    a.ui = panel.root;
    Engine::SceneObject& board = *panel.board;
    Look::Label(board, "_namingTownTitle", "Name your town", 64.0f,
                UiLayout::At(UiAnchor::Top, {0, 60}, {700, 90}, {0.5f, 0}));
    auto& hint = Look::Label(board, "_namingTownHint", "Every frog will know it by this name.", 40.0f,
                             UiLayout::At(UiAnchor::Top, {0, 150}, {760, 60}, {0.5f, 0}), Look::SOFT_INK);
    (void)hint;
    // Measured from the board's centre, the field spans -370 to 250 and the dice button 290 to
    // 400, which leaves a gap of 40.
    a.inputField = &board.CreateChild("_townNameInputField")
                        .AddComponent<Engine::UiTextInput>(
                            Look::Sliced("ui/slot.svg", {160, 160}, 32),
                            UiLayout::At(UiAnchor::Top, {-60, 240}, {620, 110}, {0.5f, 0}));
    // Equals NamingTown::MAX_TOWN_NAME_LENGTH, which NamingTown::OnFirstFrame applies to its field
    // again.
    a.inputField->SetMaxLength(24);
    a.inputField->SetPlaceholder("Town name");
    a.inputField->TextStyle().size = 52.0f;
    a.suggestButton = &Look::WideButton(board, "_suggestTownNameButton", "blue", "",
                                        UiLayout::At(UiAnchor::Top, {345, 240}, {110, 110}, {0.5f, 0}));
    Look::Picture(a.suggestButton->Object(), "_suggestTownNameIcon",
                  Engine::Sprite("ui/icon_dice.svg", {128, 128}),
                  UiLayout::At(UiAnchor::Center, {0, -4}, {80, 80}));
    // The pivot is the button's bottom edge, 70 above the board's: on a height of 640 it spans 440
    // to 570, below the field's end at 350.
    a.confirmButton =
        &Look::WideButton(board, "_confirmTownNameButton", "green", "That's it!",
                          UiLayout::At(UiAnchor::Bottom, {0, -70}, {440, 130}, {0.5f, 1}), 52.0f);
    a.closeButton = &Look::IconButton(board, "_closeNamingTownButton", "icon_close",
                                      UiLayout::At(UiAnchor::TopRight, {24, -24}, {130, 130}, {1, 0}));
    a.suggestedNames = Suggestions();
    panel.root->SetActive(false);
    return a;
}

}  // namespace Mirewick
