#include "ui/PromptViews.h"

#include <string>

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "ui/PanelLook.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

/// A wide button with a white caption.
Engine::UiButton& CaptionButton(Engine::SceneObject& parent, const std::string& name,
                                const std::string& caption, const std::string& picture,
                                const UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    auto& button = object.AddComponent<Engine::UiButton>(Look::Sliced(picture, {256, 96}, 32), layout);
    button.SetSliced(true);
    button.SetDisabledSprite(Look::Sliced("ui/button_grey.svg", {256, 96}, 32));
    auto& label = Look::Label(object, name + "_label", caption, 48.0f, UiLayout::Stretch(), Look::WHITE);
    label.SetAlignment(Engine::UiTextAlign::Center);
    label.SetBlocksPointer(false);
    return button;
}

/// A wrapped, centred line of ink.
Engine::UiText& Paragraph(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                          float size, const UiLayout& layout) {
    auto& label = Look::Label(parent, name, text, size, layout, Look::SOFT_INK);
    label.SetBold(false);
    label.SetWrap(true);
    label.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Top);
    label.SetBlocksPointer(false);
    return label;
}

}  // namespace

WarningPrompt::References PromptViews::BuildWarningPrompt(Engine::SceneObject& parent) {
    WarningPrompt::References refs;
    const Look::Board panel =
        Look::DimmedBoard(parent, "WarningPrompt", "WarningBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, {900, 800}), WARNING_SORT_ORDER);
    refs.ui = panel.root;
    TweenAnimationPanel* animation = panel.animation;
    refs.animPanel = [animation] { animation->OpenPanel(); };
    Engine::SceneObject& board = *panel.board;
    Look::Label(board, "WarningTitle", Tr("Before you go on"), 68.0f,
                UiLayout::At(UiAnchor::Top, {0, 80}, {760, 90}))
        .SetAlignment(Engine::UiTextAlign::Center);
    Paragraph(board, "WarningText", Tr(WARNING_TEXT), 46.0f,
              UiLayout::At(UiAnchor::Top, {0, 200}, {760, 260}, {0.5f, 0}));

    // The tick box and its caption, one row.
    auto& tick = board.CreateChild("_dontShowAgainButton")
                     .AddComponent<Engine::UiButton>(Look::Sliced("ui/slot.svg", {160, 160}, 32),
                                                     UiLayout::At(UiAnchor::Bottom, {-300, -230}, {90, 90}));
    tick.SetSliced(true);
    auto& mark = tick.Object().CreateChild("checkMark");
    mark.AddComponent<Engine::UiImage>(Engine::Sprite("ui/icon_ok.svg", {128, 128}),
                                       UiLayout::Stretch(8, 8, 8, 8))
        .SetBlocksPointer(false);
    mark.SetActive(false);
    refs.checkMark = &mark;
    refs.dontShowAgainButton = &tick;
    auto& caption = Look::Label(board, "DontShowAgainText", Tr("Don't show again today"), 42.0f,
                                UiLayout::At(UiAnchor::Bottom, {60, -230}, {560, 90}), Look::SOFT_INK);
    caption.SetAlignment(Engine::UiTextAlign::Left);
    caption.SetBlocksPointer(false);

    refs.closeButton = &CaptionButton(board, "_closeButton", Tr("OK"), "ui/button_green.svg",
                                      UiLayout::At(UiAnchor::Bottom, {0, -90}, {360, 120}));
    panel.root->SetActive(false);
    return refs;
}

NamingTown::References PromptViews::BuildNamingTown(Engine::SceneObject& parent) {
    NamingTown::References refs;
    const Look::Board panel =
        Look::DimmedBoard(parent, "NamingTownPanel", "NamingTownBoard",
                          UiLayout::At(UiAnchor::Center, {0, -200}, {940, 760}), NAMING_SORT_ORDER);
    refs.ui = panel.root;
    Engine::SceneObject& board = *panel.board;
    Look::Label(board, "NamingTitle", Tr("Name your town"), 68.0f,
                UiLayout::At(UiAnchor::Top, {0, 80}, {760, 90}))
        .SetAlignment(Engine::UiTextAlign::Center);
    Paragraph(board, "NamingHint", Tr("The frogs will read it on the town hall's sign."), 40.0f,
              UiLayout::At(UiAnchor::Top, {0, 180}, {760, 60}, {0.5f, 0}));
    auto& input =
        board.CreateChild("_inputField")
            .AddComponent<Engine::UiTextInput>(Look::Sliced("ui/slot.svg", {160, 160}, 32),
                                               UiLayout::At(UiAnchor::Top, {0, 270}, {760, 120}, {0.5f, 0}));
    input.SetPlaceholder("Mirewick");
    input.TextStyle().size = 56.0f;
    input.TextStyle().color = Look::INK;
    refs.inputField = &input;
    auto& refusal = Look::Label(board, "NamingRefusalText", "", 40.0f,
                                UiLayout::At(UiAnchor::Top, {0, 410}, {800, 60}, {0.5f, 0}),
                                Engine::Color{0.75f, 0.2f, 0.15f, 1.0f});
    refusal.SetAlignment(Engine::UiTextAlign::Center);
    refusal.SetBlocksPointer(false);
    refusal.Object().SetActive(false);
    refs.refusalText = &refusal;
    refs.confirmButton = &CaptionButton(board, "_confirmButton", Tr("Confirm"), "ui/button_green.svg",
                                        UiLayout::At(UiAnchor::Bottom, {0, -90}, {380, 120}));
    refs.closeButton = &Look::IconButton(board, "_closeNamingButton", "icon_close",
                                         UiLayout::At(UiAnchor::TopRight, {24, -24}, {130, 130}, {1, 0}));
    panel.root->SetActive(false);
    return refs;
}

}  // namespace Mirewick
