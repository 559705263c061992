#include "buildings/BuildingsAssembly.h"

#include <functional>
#include <string>

#include "buildings/BuildingsContentSection.h"
#include "buildings/FoodcartTabView.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/PanelObjectInfoView.h"
#include "buildings/PlayerBankDepositSaveData.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"
#include "buildings/RemovalConfirmPrompt.h"
#include "buildings/UpgradeBuildingPrompt.h"
#include "buildings/UpgradeBuildingPromptView.h"
#include "core/AssemblyContext.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

namespace {

// Under the skip-time and exit prompts, over the panel that asks.
constexpr int SORT_REMOVAL_PROMPT = 795;

}  // namespace

void BuildingsAssembly::BuildSaveRecords(AssemblyContext& ctx) {
    ctx.startup.Register("PlayerBankDepositSaveData.Initialize",
                         [] { World::PlayerBankDepositSaveData::Initialize(); });
    ctx.startup.Register("PlayerFoodcartTradeSaveData.Initialize",
                         [] { World::PlayerFoodcartTradeSaveData::Initialize(); });
}

void BuildingsAssembly::BuildObjectInfoPanel(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    const auto& buildings = ctx.content.Require<BuildingsContentSection>().Catalogue();

    auto objectInfo = World::PanelObjectInfoView::Build(canvas);
    objectInfo.sfxOnTabClicked = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    objectInfo.foodcart.refreshNowPurchaseItemData = World::FoodcartTabView::RefreshNowPrice(buildings);
    auto& infoPanel =
        canvas.CreateChild("PanelObjectInfo").AddComponent<World::PanelObjectInfo>(std::move(objectInfo));
    ctx.CloseOnBackKey("_closeObjectInfoButton");

    // Removing cannot be undone: the player confirms it, the prompt naming the object.
    auto removal = UiKit::MakePrompt(canvas, "_removeConfirmPrompt", Tr("Remove it?"),
                                     Tr("This cannot be undone."), SORT_REMOVAL_PROMPT);
    Engine::UiText* question = removal.title;
    auto& removeButton = UiKit::PromptButton(removal, "_confirmRemoveButton", Tr("Remove"),
                                             UiKit::ButtonStyle::Red, UiKit::PromptSide::Left);
    auto& keepButton = UiKit::PromptButton(removal, "_cancelRemoveButton", Tr("Keep"),
                                           UiKit::ButtonStyle::Green, UiKit::PromptSide::Right);
    auto& confirmRemoval =
        canvas.CreateChild("RemovalConfirmPrompt")
            .AddComponent<RemovalConfirmPrompt>(removal.root, question, &removeButton, &keepButton);
    confirmRemoval.SetOpeningAnimation(TweenAnimationPanel::AttachTo(*removal.panel));
    infoPanel.SetConfirmRemoval([&confirmRemoval](const std::string& what, std::function<void()> remove) {
        confirmRemoval.Ask(what, std::move(remove));
    });
    ctx.CloseOnBackKey("_cancelRemoveButton");

    auto upgrade = UpgradeBuildingPromptView::Build(canvas);
    upgrade.mapBuildingStaticData = &buildings;
    upgrade.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    upgrade.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    ctx.startup.RegisterInitialize("_upgradeBuildingPrompt",
                                   canvas.AddComponent<UpgradeBuildingPrompt>(std::move(upgrade)));
}

}  // namespace Mirewick
