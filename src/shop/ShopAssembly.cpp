#include "shop/ShopAssembly.h"

#include <memory>

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "persistence/PaymentCurrency.h"
#include "shop/IPurchaseBatchBuilder.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/ShopContentSection.h"
#include "shop/ShopController.h"
#include "shop/ShopPanelView.h"
#include "shop/SkipTimePurchaseController.h"
#include "tutorial/FTUE_TutorialScenario.h"
#include "ui/MainInterfaceView.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

namespace {

// Over the construction panel that opens it, under the exit prompt.
constexpr int SORT_SKIP_TIME_PROMPT = 790;

}  // namespace

void ShopAssembly::BuildShop(AssemblyContext& ctx) {
    const auto& mainWidgets = ctx.registry.Require<MainInterfaceView::Widgets>();
    auto shop = ShopPanelView::Build(ctx.Canvas(), mainWidgets.openShopButton, mainWidgets.shopRedDot);
    ShopPanelView::ApplyContent(shop, ctx.content.Require<ShopContentSection>());
    shop.objectBuilder = &ctx.registry.Require<World::IPurchaseBatchBuilder>();
    // The opening tutorial moves on once its building is placed, and drives the shop's
    // scripted purchase.
    shop.onBuildBuildingTutorialFinished = [] {
        FTUE_TutorialScenario::OnBuildBuildingTutorialFinished.Invoke();
    };
    auto& controller = ctx.registry.Provide(ctx.Managers().AddComponent<ShopController>(std::move(shop)));
    ctx.startup.RegisterInitialize("_shopController", controller);
    ctx.CloseOnBackKey("_closeShopButton");
}

void ShopAssembly::BuildSkipTimePrompt(AssemblyContext& ctx) {
    using Engine::UiAnchor;
    using Engine::UiLayout;
    Engine::SceneObject& canvas = ctx.Canvas();
    auto prompt = UiKit::MakePrompt(canvas, "_skipTimePrompt", Tr("Finish now?"),
                                    Tr("Pay ShinyPebbles to skip the wait, or watch a short video."),
                                    SORT_SKIP_TIME_PROMPT);
    prompt.panel->AddComponent<TweenAnimationPanel>();
    // Taller than the kit's prompt, so that the time left shows between the message and the two
    // buttons instead of behind them.
    prompt.panel->GetComponent<Engine::UiWidget>()->SetLayout(
        UiLayout::At(UiAnchor::Center, {0, 0}, {860, 700}));
    if (Engine::SceneObject* message = prompt.panel->FindChild("_skipTimePrompt_message")) {
        message->GetComponent<Engine::UiWidget>()->SetLayout(
            UiLayout::At(UiAnchor::Center, {0, -70}, {740, 200}));
    }
    auto& timer = UiKit::Text(*prompt.panel, "_skipTimeText", "", 54.0f,
                              UiLayout::At(UiAnchor::Center, {0, 55}, {700, 70}), true);
    timer.SetColor({0.25f, 0.45f, 0.3f, 1});
    auto& confirm = UiKit::PromptButton(prompt, "_confirmSkipButton", "", UiKit::ButtonStyle::Green,
                                        UiKit::PromptSide::Left);
    auto& icon = confirm.Object()
                     .CreateChild("_skipPriceIcon")
                     .AddComponent<Engine::UiImage>(Engine::Sprite("ui/shiny_pebble.svg", {96, 96}),
                                                    UiLayout::At(UiAnchor::Left, {56, 0}, {72, 72}));
    auto* priceText = confirm.Object().GetComponentInChildren<Engine::UiText>();
    auto& priceTag = confirm.Object().AddComponent<ListingObjUI>(priceText, &icon, &confirm);
    // Ten minutes off for a rewarded video (or a video ticket), through the watch-an-ad prompt.
    auto& ads = UiKit::PromptButton(prompt, "_adsButton", Tr("Video"), UiKit::ButtonStyle::Blue,
                                    UiKit::PromptSide::Right);
    auto& close = UiKit::IconButton(*prompt.panel, "_closeSkipTimeButton", "icon_close",
                                    UiLayout::At(UiAnchor::TopRight, {-20, 20}, {110, 110}));

    // One ShinyPebble for every started minute of the wait.
    auto& skipTimePrice = ctx.registry.Keep(std::make_unique<SO_PurchaseItemData>());
    skipTimePrice.Prices = {PaymentCurrency{PaymentCurrency::Currency_ID::ShinyPebbles, 1}};

    SkipTimePurchaseController::Authored authored;
    authored.promptUI = prompt.root;
    authored.timerText = &timer;
    authored.shinyPebblesPriceTag = &priceTag;
    authored.confirmSkipButton = &confirm;
    authored.adsButton = &ads;
    authored.closeButton = &close;
    authored.fullTimeSkipItemData = &skipTimePrice;
    authored.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    authored.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    authored.sfxOnSkipTimeByAds = ctx.Sound(Engine::AudioSynth::REWARD_CHIME);
    authored.sfxOnSkipTimeByShinyPebbles = ctx.Sound(Engine::AudioSynth::PEBBLE_COLLECT);
    auto& controller =
        canvas.CreateChild("SkipTimePurchaseController").AddComponent<SkipTimePurchaseController>(authored);
    auto* tween = prompt.panel->GetComponent<TweenAnimationPanel>();
    controller.SetOpeningAnimation([tween] { tween->OpenPanel(); });
    ctx.CloseOnBackKey("_closeSkipTimeButton");
}

}  // namespace Mirewick
