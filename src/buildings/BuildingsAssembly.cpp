/*
 * Wires the buildings' save records and prompts into the game. BuildSaveRecords registers the
 * start-up steps of the bank and food-cart records and claims the key families that belong to one
 * town. BuildObjectInfoPanel creates the info panel, the removal prompt it asks before removing an
 * object, and the upgrade prompt, all on the shared canvas and with the building catalogue as
 * their common source of data.
 */
#include "buildings/BuildingsAssembly.h"

#include <functional>
#include <string>

#include "buildings/BuildingTownHall.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/FoodcartTabView.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/PanelObjectInfoView.h"
#include "buildings/PlayerBankDepositSaveData.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"
#include "buildings/RemovalConfirmPrompt.h"
#include "buildings/UpgradeBuildingMilestoneData.h"
#include "buildings/UpgradeBuildingPrompt.h"
#include "buildings/UpgradeBuildingPromptView.h"
#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/TownSaveKeys.h"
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
    // The buildings' own records go with the buildings; the level caps were earned by the town's
    // goals, and a new town has reached none.
    if (auto* townKeys = ctx.registry.Find<TownSaveKeys>()) {
        using Bank = World::PlayerBankDepositSaveData;
        using Foodcart = World::PlayerFoodcartTradeSaveData;
        // Each entry is the fixed front part of a key rather than a whole key. The rename marker
        // of a hall with ID `hall1`, for example, is stored under RENAME_TOWN_KEY_DATA followed by
        // `hall1`. A new kind of per-building record needs its own entry here.
        for (const char* family :
             {Bank::INT_TOTAL_PROFIT_SAVED_DATA_KEY_INDEXES,
              Bank::STR_CLAIM_DEPOSIT_TIME_LEFT_DATA_KEY_INDEXES,
              Foodcart::INT_FOODCART_BUILDING_LEVEL_DATA_KEY_INDEXES,
              Foodcart::INT_FOODCART_TRADE_DATA_INDEX_KEY_INDEXES,
              Foodcart::STR_REFRESH_ITEM_DATE_DATA_KEY_INDEXES,
              Foodcart::INT_ITEM_SOLD_STATE_Data_KEY_INDEXES, World::BuildingTownHall::RENAME_TOWN_KEY_DATA,
              UpgradeBuildingMilestoneData::INT_BUILDING_MAX_LEVEL_DATA_KEY_INDEXES}) {
            townKeys->ClaimFamily(family);
        }
    }
}

void BuildingsAssembly::BuildObjectInfoPanel(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    const auto& buildings = ctx.content.Require<BuildingsContentSection>().Catalogue();

    // The view returns a record of the widgets it built. Sounds and the refresh price must be
    // filled in before the record is moved into the component, since later changes to it would not
    // reach the panel.
    auto objectInfo = World::PanelObjectInfoView::Build(canvas);
    objectInfo.sfxOnTabClicked = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    // The price of an immediate refresh is derived from the same catalogue the buildings use, so
    // it is not set a second time here.
    objectInfo.foodcart.refreshNowPurchaseItemData = World::FoodcartTabView::RefreshNowPrice(buildings);
    auto& infoPanel =
        canvas.CreateChild("PanelObjectInfo").AddComponent<World::PanelObjectInfo>(std::move(objectInfo));
    ctx.CloseOnBackKey("_closeObjectInfoButton");

    // Removing cannot be undone: the player confirms it, the prompt naming the object.
    auto removal = UiKit::MakePrompt(canvas, "_removeConfirmPrompt", Tr("Remove it?"),
                                     Tr("This cannot be undone."), SORT_REMOVAL_PROMPT);
    // The title is handed to the confirmation component so that the question can name the object
    // being removed.
    Engine::UiText* question = removal.title;
    auto& removeButton = UiKit::PromptButton(removal, "_confirmRemoveButton", Tr("Remove"),
                                             UiKit::ButtonStyle::Red, UiKit::PromptSide::Left);
    auto& keepButton = UiKit::PromptButton(removal, "_cancelRemoveButton", Tr("Keep"),
                                           UiKit::ButtonStyle::Green, UiKit::PromptSide::Right);
    // The component gets pointers to the prompt's root, title and buttons, so those widgets must
    // live as long as it does.
    auto& confirmRemoval =
        canvas.CreateChild("RemovalConfirmPrompt")
            .AddComponent<RemovalConfirmPrompt>(removal.root, question, &removeButton, &keepButton);
    confirmRemoval.SetOpeningAnimation(TweenAnimationPanel::AttachTo(*removal.panel));
    // The panel does not know the prompt; it passes a name and the removal as a function, and Ask
    // receives both. The lambda holds a reference to the prompt component, which must therefore
    // outlive the panel's use of it.
    infoPanel.SetConfirmRemoval([&confirmRemoval](const std::string& what, std::function<void()> remove) {
        confirmRemoval.Ask(what, std::move(remove));
    });
    // The back key is tied to the keep button, so backing out of the question leaves the object
    // standing.
    ctx.CloseOnBackKey("_cancelRemoveButton");

    auto upgrade = UpgradeBuildingPromptView::Build(canvas);
    // Only a pointer to the catalogue is stored, so the catalogue must outlive the upgrade prompt.
    upgrade.mapBuildingStaticData = &buildings;
    upgrade.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    upgrade.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    // This component sits on the canvas itself, not on a child object like the two above, and is
    // registered for initialization in the start-up sequence.
    ctx.startup.RegisterInitialize("_upgradeBuildingPrompt",
                                   canvas.AddComponent<UpgradeBuildingPrompt>(std::move(upgrade)));
}

}  // namespace Mirewick
