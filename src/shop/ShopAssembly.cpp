/*
 * Puts the shop panel and the skip-time prompt into the scene. Both builders first make their
 * widgets, then collect them with data and callbacks in one struct, and finally hand that struct
 * to the component that runs the behaviour. The main interface's widgets and the batch builder are
 * looked up in the registry, so they have to be registered before BuildShop runs.
 */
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
    // The opening button and the red dot belong to the main interface; the panel only receives
    // them.
    auto shop = ShopPanelView::Build(ctx.Canvas(), mainWidgets.openShopButton, mainWidgets.shopRedDot);
    ShopPanelView::ApplyContent(shop, ctx.content.Require<ShopContentSection>());
    shop.objectBuilder = &ctx.registry.Require<World::IPurchaseBatchBuilder>();
    // The opening tutorial moves on once its building is placed, and drives the shop's
    // scripted purchase.
    shop.onBuildBuildingTutorialFinished = [] {
        FTUE_TutorialScenario::OnBuildBuildingTutorialFinished.Invoke();
    };
    // The struct is moved away here, so its fields have to be filled in before this line.
    auto& controller = ctx.registry.Provide(ctx.Managers().AddComponent<ShopController>(std::move(shop)));
    // The controller makes its slots and button handlers in Initialize, which is left to the
    // startup sequence and not called here.
    ctx.startup.RegisterInitialize("_shopController", controller);
    ctx.CloseOnBackKey("_closeShopButton");
    // The item prompt over the shop closes first.
    ctx.CloseOnBackKey("_shopInfoPanelCloseButton");
}

void ShopAssembly::BuildSkipTimePrompt(AssemblyContext& ctx) {
    using Engine::UiLayout;
    Engine::SceneObject& canvas = ctx.Canvas();
    // The message, the time left and the two buttons, one under the other.
    auto prompt = UiKit::MakePrompt(canvas, "_skipTimePrompt", Tr("Finish now?"),
                                    Tr("Pay ShinyPebbles to skip the wait, or watch a short video."),
                                    SORT_SKIP_TIME_PROMPT);
    // Kept in a local until the controller exists; it is handed over near the end.
    std::function<void()> openAnimation = TweenAnimationPanel::AttachTo(*prompt.panel);
    auto& timer = UiKit::Text(UiKit::PromptRow(prompt, "_skipTimeRow", 70.0f), "_skipTimeText", "", 54.0f,
                              UiLayout::Stretch(), true);
    timer.SetColor({0.25f, 0.45f, 0.3f, 1});
    timer.SetShrinkToFit(32.0f);
    const UiKit::PriceButton confirm = UiKit::PromptPriceButton(
        prompt, "_confirmSkipButton", "shiny_pebble", UiKit::ButtonStyle::Green, UiKit::PromptSide::Left);
    // The tag sits on the confirm button's own object and is given that button's amount text and
    // icon.
    auto& priceTag =
        confirm.button->Object().AddComponent<ListingObjUI>(confirm.amount, confirm.icon, confirm.button);
    // Ten minutes off for a rewarded video (or a video ticket), through the watch-an-ad prompt.
    auto& ads = UiKit::PromptButton(prompt, "_adsButton", Tr("Video"), UiKit::ButtonStyle::Blue,
                                    UiKit::PromptSide::Right);
    auto& close = UiKit::PromptCloseButton(prompt, "_closeSkipTimeButton");

    // One ShinyPebble for every started minute of the wait.
    auto& skipTimePrice = ctx.registry.Keep(std::make_unique<SO_PurchaseItemData>());
    skipTimePrice.Prices = {PaymentCurrency{PaymentCurrency::Currency_ID::ShinyPebbles, 1}};

    SkipTimePurchaseController::Authored authored;
    authored.promptUI = prompt.root;
    authored.timerText = &timer;
    authored.shinyPebblesPriceTag = &priceTag;
    authored.confirmSkipButton = confirm.button;
    authored.adsButton = &ads;
    authored.closeButton = &close;
    authored.fullTimeSkipItemData = &skipTimePrice;
    authored.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    authored.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    authored.sfxOnSkipTimeByAds = ctx.Sound(Engine::AudioSynth::REWARD_CHIME);
    authored.sfxOnSkipTimeByShinyPebbles = ctx.Sound(Engine::AudioSynth::PEBBLE_COLLECT);
    // The controller sits on its own child of the canvas, so switching the prompt's object off
    // does not switch off the object that carries the controller.
    auto& controller =
        canvas.CreateChild("SkipTimePurchaseController").AddComponent<SkipTimePurchaseController>(authored);
    controller.SetOpeningAnimation(std::move(openAnimation));
    ctx.CloseOnBackKey("_closeSkipTimeButton");
}

}  // namespace Mirewick
