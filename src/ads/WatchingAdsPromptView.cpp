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

constexpr Engine::Vec2 PANEL_SIZE{860.0f, 820.0f};
constexpr Engine::Color SOFT_INK{0.3f, 0.25f, 0.2f, 1.0f};
constexpr Engine::Color HINT{0.55f, 0.35f, 0.2f, 1.0f};

}  // namespace

WatchingAdsPromptView::Built WatchingAdsPromptView::Build(Engine::SceneObject& parent) {
    Built built;
    auto prompt = UiKit::MakePrompt(
        parent, "_watchAdsPrompt", Mirewick::Tr("Watch a video?"),
        Mirewick::Tr("Watch a short video for your reward, or use a video ticket instead."), SORT_ORDER);
    built.panel = prompt.panel;
    built.authored.adsPromptUI = prompt.root;
    if (auto* frame = prompt.panel->GetComponent<Engine::UiWidget>()) {
        frame->SetLayout(UiLayout::At(UiAnchor::Center, {0, 0}, PANEL_SIZE));
    }
    if (Engine::SceneObject* message = prompt.panel->FindChild("_watchAdsPrompt_message")) {
        message->GetComponent<Engine::UiWidget>()->SetLayout(
            UiLayout::At(UiAnchor::Top, {0, 220}, {740, 200}, {0.5f, 0.0f}));
    }

    // Why the video cannot be watched now, and the tickets held: one line each.
    auto& lines = prompt.panel->CreateChild("_watchAdsLines")
                      .AddComponent<Engine::UiGridLayout>(
                          UiLayout::At(UiAnchor::Top, {0, 440}, {760, 130}, {0.5f, 0.0f}));
    lines.SetColumns(1);
    lines.SetCellSize({760.0f, 60.0f});
    lines.SetSpacing({0.0f, 10.0f});
    built.authored.adsStateText =
        &UiKit::Text(lines.Object(), "_adsStateText", "", 40.0f, UiLayout::Stretch(), true);
    built.authored.adsStateText->SetColor(HINT);
    built.authored.ticketAmountText =
        &UiKit::Text(lines.Object(), "_adsTicketText", "", 40.0f, UiLayout::Stretch());
    built.authored.ticketAmountText->SetColor(SOFT_INK);

    auto& choices = prompt.panel->CreateChild("_watchAdsChoices")
                        .AddComponent<Engine::UiGridLayout>(
                            UiLayout::At(UiAnchor::Bottom, {0, -70}, {760, 120}, {0.5f, 1.0f}));
    choices.SetColumns(2);
    choices.SetCellSize({350.0f, 120.0f});
    choices.SetSpacing({60.0f, 0.0f});
    built.authored.watchAdsButton =
        &UiKit::Button(choices.Object(), "_watchAdsButton", Mirewick::Tr("Watch video"),
                       UiKit::ButtonStyle::Blue, UiLayout::Stretch());
    built.authored.skipAdsButton =
        &UiKit::Button(choices.Object(), "_skipAdsButton", Mirewick::Tr("Use ticket"),
                       UiKit::ButtonStyle::Green, UiLayout::Stretch());

    built.authored.closePromptAdsButton =
        &UiKit::IconButton(*prompt.panel, "_closePromptAdsButton", "icon_close",
                           UiLayout::At(UiAnchor::TopRight, {-20, 20}, {110, 110}));
    return built;
}
