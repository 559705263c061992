/*
 * Builds the widget trees of the warning and the town-naming prompt and hands back pointers to the
 * parts their logic needs. Both start from a dimmed board, stack their content in a single column
 * and end with a centred green button. The helpers at the top hold that shared layout. The
 * returned pointers refer to objects in the tree under the parent, so they are good only while
 * that tree exists. Both roots are left inactive, for other code to show.
 */
#include "ui/PromptViews.h"

#include <string>

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

/// A wrapped, centred line of ink.
Engine::UiText& Paragraph(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                          float size, const UiLayout& layout) {
    auto& label = Look::Label(parent, name, text, size, layout, Look::SOFT_INK);
    label.SetBold(false);
    label.SetWrap(true);
    label.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Top);
    label.SetBlocksPointer(false);
    // Replaces the floor of a plain label with a slightly higher one: text of size 46 shrinks to
    // 29.9 at the least.
    label.SetShrinkToFit(size * 0.65f);
    return label;
}

/// A board's content: one column inside its frame, clear of the close button on its corner.
Engine::SceneObject& Column(Engine::SceneObject& board, const std::string& name) {
    auto& content = board.CreateChild(name);
    // The side insets of 60 are why both builders take 120 off the board's width to get the width
    // of a line. Change them together.
    auto& column = Engine::UiStack::Column(content, UiLayout::Stretch(60, 70, 60, 60), 18.0f);
    column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    return content;
}

/// The row a board's main button stands in, centred.
Engine::UiButton& MainButton(Engine::SceneObject& content, const std::string& name,
                             const std::string& caption, float width) {
    // The row spans the width it is given and centres the 380 wide button inside it.
    auto& row =
        content.CreateChild(name + "Row").AddComponent<CentredRow>(UiLayout::Sized({width, 120}), 0.0f);
    return Look::WideButton(row.Object(), name, "green", caption, UiLayout::Sized({380, 120}), 48.0f);
}

}  // namespace

WarningPrompt::References PromptViews::BuildWarningPrompt(Engine::SceneObject& parent) {
    WarningPrompt::References refs;
    const Look::Board panel =
        Look::DimmedBoard(parent, "WarningPrompt", "WarningBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, {900, 800}), WARNING_SORT_ORDER);
    refs.ui = panel.root;
    refs.animPanel = panel.openAnimation;
    Engine::SceneObject& board = *panel.board;
    constexpr float width = 900.0f - 120.0f;
    Engine::SceneObject& content = Column(board, "WarningContent");
    Look::Label(content, "WarningTitle", Tr("Before you go on"), 68.0f, UiLayout::Sized({width, 90}))
        .SetShrinkToFit(40.0f);
    // Zero height with a weight of 1 gives the notice the height the other lines leave over, which
    // keeps the button at the bottom.
    Paragraph(content, "WarningText", Tr(WARNING_TEXT), 46.0f, UiLayout::Sized({width, 0}, 1.0f));

    // The tick box and its caption, one row.
    auto& tickRow = content.CreateChild("DontShowAgainRow");
    Engine::UiStack::Row(tickRow, UiLayout::Sized({width, 90}), 24.0f);
    auto& tick = tickRow.CreateChild("_dontShowAgainButton")
                     .AddComponent<Engine::UiButton>(Look::SlotPicture(), UiLayout::Sized({90, 90}));
    tick.SetSliced(true);
    auto& mark = tick.Object().CreateChild("checkMark");
    mark.AddComponent<Engine::UiImage>(Engine::Sprite("ui/icon_ok.svg", {128, 128}),
                                       UiLayout::Stretch(8, 8, 8, 8))
        .SetBlocksPointer(false);
    // The box starts unticked; switching this object on or off is what shows the choice.
    mark.SetActive(false);
    refs.checkMark = &mark;
    refs.dontShowAgainButton = &tick;
    // The 114 is the box's 90 plus the row's gap of 24, which leaves the caption 780 - 114 = 666.
    auto& caption = Look::Label(tickRow, "DontShowAgainText", Tr("Don't show again today"), 42.0f,
                                UiLayout::Sized({width - 114, 90}), Look::SOFT_INK);
    caption.SetAlignment(Engine::UiTextAlign::Left);
    caption.SetBlocksPointer(false);
    caption.SetSizeToContent(true);
    caption.SetShrinkToFit(28.0f);

    refs.closeButton = &MainButton(content, "_closeButton", Tr("OK"), width);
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
    constexpr float width = 940.0f - 120.0f;
    Engine::SceneObject& content = Column(board, "NamingContent");
    // Narrower than the other lines because this board has a close button on its corner: 940 - 2 x
    // 130 = 680, against 820 for the column. Taking the room off both sides keeps the title
    // centred.
    Look::Label(content, "NamingTitle", Tr("Name your town"), 68.0f,
                UiLayout::Sized({940.0f - 2.0f * Look::CLOSE_ROOM, 90}))
        .SetShrinkToFit(40.0f);
    Paragraph(content, "NamingHint", Tr("The frogs will read it on the town hall's sign."), 40.0f,
              UiLayout::Sized({width, 100}));
    auto& input = content.CreateChild("_inputField")
                      .AddComponent<Engine::UiTextInput>(Look::SlotPicture(), UiLayout::Sized({760, 120}));
    input.SetPlaceholder("Mirewick");
    input.TextStyle().size = 56.0f;
    input.TextStyle().color = Look::INK;
    refs.inputField = &input;
    // The refusal has a line of its own, kept while it is hidden, so the button does not jump.
    auto& refusalLine = content.CreateChild("NamingRefusalLine");
    refusalLine.AddComponent<Engine::UiWidget>(UiLayout::Sized({width, 60})).SetBlocksPointer(false);
    auto& refusal = Look::Label(refusalLine, "NamingRefusalText", "", 40.0f, UiLayout::Stretch(),
                                Engine::Color{0.75f, 0.2f, 0.15f, 1.0f});
    refusal.SetAlignment(Engine::UiTextAlign::Center);
    refusal.SetBlocksPointer(false);
    refusal.SetShrinkToFit(26.0f);
    // Only the label inside the line is hidden; the line itself stays active and holds its height
    // of 60.
    refusal.Object().SetActive(false);
    refs.refusalText = &refusal;
    // An empty widget that takes up the spare height, so the confirm button sits at the bottom of
    // the column.
    content.CreateChild("NamingSpace")
        .AddComponent<Engine::UiWidget>(UiLayout::Sized({0, 0}, 1.0f))
        .SetBlocksPointer(false);
    refs.confirmButton = &MainButton(content, "_confirmButton", Tr("Confirm"), width);
    // Made on the board and not in the column, which would otherwise stack it as one more line.
    refs.closeButton = &Look::CloseButton(board, "_closeNamingButton");
    panel.root->SetActive(false);
    return refs;
}

}  // namespace Mirewick
