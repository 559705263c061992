/*
 * Builds the bank tab's widgets under the given board and returns pointers to them for
 * `BankDepositUITab`, which fills and switches them. The deposit's texts, field and buttons stand
 * on the left and the number pad on the right. Widgets for an empty bank and for a running deposit
 * share the same places, so the tab logic must show one set at a time. Nothing is kept here after
 * `Build` returns.
 */
#include "buildings/BankTabView.h"

#include <string>

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "shop/ListingObjUITimer.h"
#include "ui/ButtonTapHold.h"
#include "ui/PanelLook.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

// Used for the grid's cells as well as the buttons in them. The pad's area follows from it: 3 x
// 120 + 2 x 18 = 396 wide and 4 x 100 + 3 x 12 = 436 high, so change them together.
constexpr Engine::Vec2 KEY_SIZE{120.0f, 100.0f};
constexpr Engine::Color PROFIT_INK{0.2f, 0.5f, 0.25f, 1.0f};

// Gives only a size, because the pad's grid sets the position.
Engine::UiButton& Key(Engine::SceneObject& pad, const std::string& name, const std::string& caption) {
    return Look::WideButton(pad, name, "blue", caption, UiLayout::At({}, {}, KEY_SIZE), 52.0f);
}

}  // namespace

BankDepositUITab::Authored BankTabView::Build(Engine::SceneObject& board, const UiLayout& area) {
    BankDepositUITab::Authored a;
    auto& tab = board.CreateChild("_bankTabUI");
    tab.AddComponent<Engine::UiPanel>(Look::BoardPicture(), area).SetBlocksPointer(false);
    a.tab = &tab;

    // The deposit, on the left.
    a.descText = &Look::Label(tab, "_bankDescText", "", 48.0f,
                              UiLayout::At(UiAnchor::TopLeft, {40, 40}, {420, 64}, {0, 0}));
    a.descText->SetShrinkToFit(30.0f);
    auto& profitRow =
        Look::Group(tab, "_bankProfitRow", UiLayout::At(UiAnchor::TopLeft, {40, 110}, {420, 70}, {0, 0}));
    // The icon spans 90 to 154 across the row, and the text starts at 164, leaving a gap of 10.
    Look::Picture(profitRow.Object(), "_bankProfitIcon", Engine::Sprite("ui/pebble.svg", {96, 96}),
                  UiLayout::At(UiAnchor::Left, {90, 0}, {64, 64}, {0, 0.5f}));
    a.profitText = &Look::Label(profitRow.Object(), "_bankProfitText", "", 54.0f,
                                UiLayout::At(UiAnchor::Left, {164, 0}, {250, 70}, {0, 0.5f}), PROFIT_INK);
    a.profitText->SetAlignment(Engine::UiTextAlign::Left);
    a.profitText->SetShrinkToFit(32.0f);

    a.inputFieldPebblesAmount =
        &tab.CreateChild("_bankInputFieldPebblesAmount")
             .AddComponent<Engine::UiTextInput>(
                 Look::SlotPicture(), UiLayout::At(UiAnchor::TopLeft, {50, 195}, {420, 100}, {0, 0}));
    a.inputFieldPebblesAmount->SetPlaceholder("0");
    // Leaves room for a ninth digit, one more than `UpdateAmount` parses, so that an overlong
    // number is taken as the maximum.
    a.inputFieldPebblesAmount->SetMaxLength(BankDepositUITab::MAX_STRING_TO_INT_LENGTH + 1);
    a.inputFieldPebblesAmount->TextStyle().size = 56.0f;
    // Shares the input field's place, both centred on height 245, and starts hidden because the
    // field is shown first.
    a.timerUI = &Look::TimerBar(tab, "_bankTimer",
                                UiLayout::At(UiAnchor::TopLeft, {50, 215}, {420, 60}, {0, 0}), 36.0f);
    a.timerUI->Object().SetActive(false);

    a.confirmButton =
        &Look::WideButton(tab, "_bankSendingButton", "green", Tr("Deposit"),
                          UiLayout::At(UiAnchor::TopLeft, {50, 320}, {420, 110}, {0, 0}), 50.0f);
    // Covers the same rectangle as the confirm button, so the two must never be visible together.
    a.claimButton = &Look::WideButton(tab, "_bankClaimButton", "yellow", Tr("Claim"),
                                      UiLayout::At(UiAnchor::TopLeft, {50, 320}, {420, 110}, {0, 0}), 50.0f);
    a.claimButton->SetVisible(false);
    // Under the button, clear of the number pad.
    a.termText = &Look::Label(tab, "_bankTermText", "", 36.0f,
                              UiLayout::At(UiAnchor::TopLeft, {40, 440}, {420, 96}, {0, 0}), Look::SOFT_INK);
    a.termText->SetWrap(true);
    a.termText->SetShrinkToFit(26.0f);

    // The number pad, on the right: 1 2 3 / 4 5 6 / 7 8 9 / backspace 0.
    auto& pad = tab.CreateChild("_bankNumberPad")
                    .AddComponent<Engine::UiGridLayout>(
                        UiLayout::At(UiAnchor::TopRight, {-30, 40}, {396, 436}, {1, 0}));
    pad.SetCellSize(KEY_SIZE);
    pad.SetSpacing({18, 12});
    pad.SetColumns(3);
    a.numberPad = &pad.Object();
    // All ten slots exist before any key is made, so each key can be stored under its own digit
    // even though 0 is created last.
    a.numbButtons.assign(10, nullptr);
    for (int digit = 1; digit <= 9; ++digit) {
        a.numbButtons[std::size_t(digit)] =
            &Key(pad.Object(), "_bankNumbButton_" + std::to_string(digit), std::to_string(digit));
    }
    // Made between 9 and 0 because the grid places its children in the order of creation; this
    // puts backspace first in the fourth row.
    auto& backspace =
        Look::WideButton(pad.Object(), "_bankBackspaceButton", "red", "", UiLayout::At({}, {}, KEY_SIZE));
    Look::Picture(backspace.Object(), "_bankBackspaceIcon", Engine::Sprite("ui/icon_undo.svg", {128, 128}),
                  UiLayout::At(UiAnchor::Center, {0, -4}, {64, 64}));
    // Sits on the button's own object and tells a tap from a hold; the tab logic removes one digit
    // on a tap and clears the text on a hold.
    a.backspaceButton = &backspace.Object().AddComponent<ButtonTapHold>();
    a.numbButtons[0] = &Key(pad.Object(), "_bankNumbButton_0", "0");

    tab.SetActive(false);
    return a;
}

}  // namespace Mirewick::World
