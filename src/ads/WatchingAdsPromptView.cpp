/*
 * Assembles the widgets of a modal prompt and hands them back as plain pointers, with no behaviour
 * attached. The prompt frame comes first, since the rows and buttons are all made inside it. The
 * two text lines are created blank, so whoever receives the struct has to fill them.
 */
#include "ads/WatchingAdsPromptView.h"

#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Mirewick::UiKit;

// The width has to hold both choice buttons side by side: 2 x 350 = 700 of 860, which leaves 160
// for the margins and the gap. Widening a button means checking this sum again.
constexpr Engine::Vec2 PANEL_SIZE{860.0f, 820.0f};
constexpr Engine::Color SOFT_INK{0.3f, 0.25f, 0.2f, 1.0f};
constexpr Engine::Color HINT{0.55f, 0.35f, 0.2f, 1.0f};

}  // namespace

WatchingAdsPromptView::Built WatchingAdsPromptView::Build(Engine::SceneObject& parent) {
    Built built;
    // The message, why the video cannot be watched now and the tickets held (a line each), and
    // the two choices: one column, so none of them covers another.
    auto prompt =
        UiKit::MakePrompt(parent, "_watchAdsPrompt", Mirewick::Tr("Watch a video?"),
                          Mirewick::Tr("Watch a short video for your reward, or use a video ticket instead."),
                          SORT_ORDER, PANEL_SIZE);
    // The panel travels beside `authored`, not in it, while the prompt's root becomes
    // `adsPromptUI`.
    built.panel = prompt.panel;
    built.authored.adsPromptUI = prompt.root;
    built.authored.adsStateText = &UiKit::Text(UiKit::PromptRow(prompt, "_watchAdsStateLine", 60.0f),
                                               "_adsStateText", "", 40.0f, UiLayout::Stretch(), true);
    built.authored.adsStateText->SetColor(HINT);
    // The text starts at 40 and may shrink to 26, so a longer translation still has room in its
    // row.
    built.authored.adsStateText->SetShrinkToFit(26.0f);
    built.authored.ticketAmountText = &UiKit::Text(UiKit::PromptRow(prompt, "_watchAdsTicketLine", 60.0f),
                                                   "_adsTicketText", "", 40.0f, UiLayout::Stretch());
    built.authored.ticketAmountText->SetColor(SOFT_INK);
    built.authored.ticketAmountText->SetShrinkToFit(26.0f);

    built.authored.watchAdsButton =
        &UiKit::PromptButton(prompt, "_watchAdsButton", Mirewick::Tr("Watch video"), UiKit::ButtonStyle::Blue,
                             UiKit::PromptSide::Left, {350, 120});
    built.authored.skipAdsButton =
        &UiKit::PromptButton(prompt, "_skipAdsButton", Mirewick::Tr("Use ticket"), UiKit::ButtonStyle::Green,
                             UiKit::PromptSide::Right, {350, 120});
    built.authored.closePromptAdsButton = &UiKit::PromptCloseButton(prompt, "_closePromptAdsButton");
    return built;
}
