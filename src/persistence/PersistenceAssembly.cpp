#include "persistence/PersistenceAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/StartupSequence.h"
#include "core/TownSaveKeys.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSynth.h"
#include "persistence/BackpackManager.h"
#include "persistence/BackpackPanelView.h"
#include "persistence/ItemsContentSection.h"
#include "persistence/JsonPrefsSaveDriver.h"
#include "persistence/NewTownReset.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/SaveProblemPrompt.h"
#include "persistence/SaveProblemPromptView.h"
#include "persistence/StaticJsonPrefs.h"
#include "tutorial/TutorialsContentSection.h"
#include "ui/MainInterfaceView.h"
#include "world/ExpansionContentSection.h"
#include "world/IMapObjectBuilderLoader.h"

namespace Mirewick {

namespace {

// Over the exit prompt, under the loading screen.
constexpr int SORT_SAVE_PROBLEM_PROMPT = 850;

}  // namespace

void PersistenceAssembly::BuildSaveStore(AssemblyContext& ctx) {
    ctx.startup.Register("StaticJsonPrefs.InitializeData", [] { StaticJsonPrefs::InitializeData(); });
    ctx.Managers().AddComponent<JsonPrefsSaveDriver>();

    // The features that follow claim the keys of the town they keep; the step runs once the scene
    // is built, so every claim is in by then.
    TownSaveKeys& townKeys = ctx.registry.ProvideKept(TownSaveKeys{});
    PlayerDataManager::ClaimTownKeys(townKeys);
    townKeys.ClaimFamily(World::PlayerBackpackData::STR_BACKPACK_ITEM_ID_DATA_KEY_INDEXES);
    const auto* tutorials = ctx.content.Section<TutorialsContentSection>();
    const SO_ID* ftue = tutorials ? tutorials->FirstTimeTutorial() : nullptr;
    ctx.startup.Register("NewTownReset.ClearBrokenOffOpening",
                         [&townKeys, ftue] { NewTownReset::ClearBrokenOffOpening(townKeys, ftue); });
}

void PersistenceAssembly::BuildPlayerData(AssemblyContext& ctx) {
    auto& dataObject = ctx.Managers().CreateChild("PlayerDataManager");
    auto& playerData = dataObject.AddComponent<PlayerDataManager>();
    PlayerDataManager::References& dataRefs = playerData.Refs();
    dataRefs.expandMapsStaticData = &ctx.content.Require<ExpansionContentSection>().Data();
    dataRefs.objectBuilder = &ctx.registry.Require<World::IMapObjectBuilderLoader>();
    dataRefs.skipTutorial = ctx.settings.skipTutorial;
    if (const auto* tutorials = ctx.content.Section<TutorialsContentSection>()) {
        dataRefs.ftueTutorialID = tutorials->FirstTimeTutorial();
        dataRefs.buildingCraftTutorialID = tutorials->BuildingCraftTutorial();
        dataRefs.buildingPicnicMatTutorialID = tutorials->PicnicMatTutorial();
        dataRefs.picnicMatBuildingID = tutorials->PicnicMatBuilding();
        dataRefs.TutorialsID = tutorials->All();
    }
    ctx.registry.Provide(playerData);
    ctx.startup.RegisterInitialize("_playerData", playerData);
}

void PersistenceAssembly::BuildBackpack(AssemblyContext& ctx) {
    // Opened from the main interface; it loads the saved items on its first frame.
    const auto& mainWidgets = ctx.registry.Require<MainInterfaceView::Widgets>();
    auto backpack = World::BackpackPanelView::Build(ctx.Canvas(), mainWidgets.openBackpackButton);
    backpack.itemDataStorage = &ctx.content.Require<ItemsContentSection>().Storage();
    backpack.sfxOnOpenUI = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    backpack.sfxOnCloseUI = ctx.Sound(Engine::AudioSynth::PANEL_CLOSE);
    auto& backpackManager = ctx.Managers().AddComponent<World::BackpackManager>(std::move(backpack));
    // The backpack builds itself on its first frame, which is normally long done by the time the
    // clock is ready. Every manager after the clock may add or take items (a bought bundle,
    // crafting, the food cart, guests), and one that found no backpack would refuse them after
    // the price was paid.
    ctx.startup.AwaitAfter("_timerControl",
                           [&backpackManager] { return backpackManager.Backpack() != nullptr; });
    ctx.CloseOnBackKey("_closePanelButton");
}

void PersistenceAssembly::BuildSaveProblemPrompt(AssemblyContext& ctx) {
    SaveProblemPrompt& prompt = SaveProblemPromptView::Build(ctx.Canvas(), SORT_SAVE_PROBLEM_PROMPT);
    ctx.CloseOnBackKey("_closeSaveProblemButton");
    ctx.RaiseOnScript("save-problem", [&prompt] { prompt.StartInteruptAction(); });
}

}  // namespace Mirewick
