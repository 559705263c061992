/*
 * Wires the dialogue box and the tutorials into the scene. BuildTutorials first makes one
 * operation table per scenario, then creates the controllers, which hold pointers to those tables,
 * then the manager over the controllers, and last the scenario components, whose operations are
 * bound into the tables already handed out. Because controllers and tables are linked by pointer,
 * the late bindings reach controllers built earlier, but they must be in place before a part runs
 * its actions. Components looked up in the registry are optional: a missing one leaves its
 * operations unbound or its callback empty instead of stopping the assembly.
 */
#include "tutorial/TutorialAssembly.h"

#include <map>
#include <memory>
#include <vector>

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/SO_ID.h"
#include "core/StartupSequence.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSynth.h"
#include "ponds/LandscapingManager.h"
#include "rewards/BeaconManager.h"
#include "rewards/ConstVarBeacon.h"
#include "rewards/DailyRewardManager.h"
#include "shop/ShopController.h"
#include "tutorial/BuildingCraft_TutorialScenario.h"
#include "tutorial/DialogueUI.h"
#include "tutorial/DialogueUIView.h"
#include "tutorial/DialoguesContentSection.h"
#include "tutorial/FTUE_TutorialScenario.h"
#include "tutorial/Guest_TutorialScenario.h"
#include "tutorial/Milestone_TutorialScenario.h"
#include "tutorial/SO_DialogueData.h"
#include "tutorial/TutorialActionTable.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOverlayView.h"
#include "tutorial/TutorialsContentSection.h"
#include "ui/IntroVideoClip.h"
#include "ui/VideoPlayer.h"
#include "ui/WarningPrompt.h"
#include "world/MapObjectBuilder.h"

namespace Mirewick {

namespace {

using Handler = TutorialActionTable::Handler;

/// An action that ignores its argument and the controller running it.
template <class F>
Handler Plain(F f) {
    // The callable is copied into the handler, so a temporary lambda may be passed in; whatever
    // pointer that lambda captured must still outlive the table.
    return [f](TutorialController&, const TutorialAction&) { f(); };
}

// These handlers capture nothing and act on the controller passed to Run, so one table can serve
// all the controllers of its scenario.
void BindControllerActions(TutorialActionTable& table) {
    table.Bind("FinishTutorial", [](TutorialController& c, const TutorialAction&) { c.FinishTutorial(); });
    table.Bind("SetFreeRoaming", [](TutorialController& c, const TutorialAction&) { c.SetFreeRoaming(); });
    table.Bind("LabelTutorialSetActive",
               [](TutorialController& c, const TutorialAction& a) { c.LabelTutorialSetActive(a.Flag); });
    table.Bind("PressHighlightedControl",
               [](TutorialController& c, const TutorialAction&) { c.PressHighlightedControl(); });
}

// Shop and pond panel are looked up when the tables are filled, so they must be in the registry
// before this runs. If one is absent, its two names stay unbound and a part calling them gets the
// logged error from Run.
void BindPurchaseActions(TutorialActionTable& table, AssemblyContext& ctx) {
    if (ShopController* shop = ctx.registry.Find<ShopController>()) {
        table.Bind("Tutorial_SetActiveShop", [shop](TutorialController&, const TutorialAction& a) {
            shop->Tutorial_SetActiveShop(a.Flag);
        });
        table.Bind("Tutorial_BuildBuilding", [shop](TutorialController&, const TutorialAction& a) {
            // The building is optional in the action; without one the call does nothing, and Run
            // still counts the name as bound.
            if (a.Building) {
                shop->Tutorial_BuildBuilding(*a.Building);
            }
        });
    }
    if (auto* ponds = ctx.registry.Find<World::LandscapingManager>()) {
        table.Bind("Tutorial_SetActiveLandscape", [ponds](TutorialController&, const TutorialAction& a) {
            ponds->Tutorial_SetActiveLandscape(a.Flag);
        });
        table.Bind("Tutorial_BuildPond", [ponds](TutorialController&, const TutorialAction& a) {
            if (a.Pond) {
                ponds->Tutorial_BuildPond(*a.Pond);
            }
        });
    }
}

// The handlers keep a raw pointer to the scenario component, so the table must not run them after
// that component is gone. A name added here must also be among the known actions for this
// scenario, otherwise Bind refuses it and stores nothing.
void BindOpeningActions(TutorialActionTable& table, FTUE_TutorialScenario& ftue) {
    FTUE_TutorialScenario* f = &ftue;
    table.Bind("ShowMainUI", Plain([f] { f->ShowMainUI(); }));
    table.Bind("AdjustViewToPondTutorial", Plain([f] { f->AdjustViewToPondTutorial(); }));
    table.Bind("AdjustViewToBuildingTutorial", Plain([f] { f->AdjustViewToBuildingTutorial(); }));
    table.Bind("CollectBuildingIncomeTutorial", Plain([f] { f->CollectBuildingIncomeTutorial(); }));
    table.Bind("SetTownNameTutorial", Plain([f] { f->SetTownNameTutorial(); }));
    table.Bind("OpenWaitingFTUEPanel", Plain([f] { f->OpenWaitingFTUEPanel(); }));
}

void BindGuestActions(TutorialActionTable& table, Guest_TutorialScenario& guest) {
    Guest_TutorialScenario* g = &guest;
    table.Bind("InitializeGuestBuildingTutorial", Plain([g] { g->InitializeGuestBuildingTutorial(); }));
    table.Bind("ClickBuildingObjectInfo", Plain([g] { g->ClickBuildingObjectInfo(); }));
    table.Bind("AwaitPanelCloseFinishState", Plain([g] { g->AwaitPanelCloseFinishState(); }));
    table.Bind("EndTutorial", Plain([g] { g->EndTutorial(); }));
}

// ShowMainUI and EndTutorial also appear in other scenarios' tables. They don't collide, because
// each scenario component binds into its own table and a controller looks names up only in the
// table of its script's scenario.
void BindMilestoneActions(TutorialActionTable& table, Milestone_TutorialScenario& milestone) {
    Milestone_TutorialScenario* m = &milestone;
    table.Bind("ShowMainUI", Plain([m] { m->ShowMainUI(); }));
    table.Bind("SetActiveMilestonePanel",
               [m](TutorialController&, const TutorialAction& a) { m->SetActiveMilestonePanel(a.Flag); });
    table.Bind("AwaitPanelCloseFinishState", Plain([m] { m->AwaitPanelCloseFinishState(); }));
    table.Bind("EndTutorial", Plain([m] { m->EndTutorial(); }));
}

// Two entry points are bound, one for starting a craft and one for its finish, so tutorials of
// both kinds share this table and this component.
void BindCraftingActions(TutorialActionTable& table, BuildingCraft_TutorialScenario& crafting) {
    BuildingCraft_TutorialScenario* c = &crafting;
    table.Bind("InitializeBuildingCraftTutorial", Plain([c] { c->InitializeBuildingCraftTutorial(); }));
    table.Bind("InitializeCraftingFinishTutorial", Plain([c] { c->InitializeCraftingFinishTutorial(); }));
    table.Bind("ClickBuildingObjectInfo", Plain([c] { c->ClickBuildingObjectInfo(); }));
    table.Bind("AwaitPanelCloseFinishState", Plain([c] { c->AwaitPanelCloseFinishState(); }));
    table.Bind("EndTutorial", Plain([c] { c->EndTutorial(); }));
}

}  // namespace

void TutorialAssembly::BuildDialogue(AssemblyContext& ctx) {
    Engine::SceneObject& canvas = ctx.Canvas();
    auto dialogue = DialogueUIView::Build(canvas);
    dialogue.sfxOnClick = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    dialogue.sfxOnPanelShow = ctx.Sound(Engine::AudioSynth::PANEL_OPEN);
    ctx.startup.RegisterInitialize(
        "_dialogueUI", canvas.CreateChild("DialogueUI").AddComponent<DialogueUI>(std::move(dialogue)));
    // Each authored conversation, as the tutorial raises it.
    for (const auto& conversation : ctx.content.Require<DialoguesContentSection>().All()) {
        // The raw pointer is captured by the script callback, so the content section has to keep
        // the conversation alive for as long as the callback can be raised.
        const SO_DialogueData* data = conversation.get();
        // The script name is the prefix plus the content ID: a conversation with the ID "hello" is
        // raised as "dialogue-hello".
        ctx.RaiseOnScript("dialogue-" + data->ID,
                          [data] { StaticEventsManager::TriggerDialogue.Invoke(data, nullptr); });
    }
}

void TutorialAssembly::BuildTutorials(AssemblyContext& ctx) {
    using Scenario = TutorialActionTable::Scenario;
    const auto& content = ctx.content.Require<TutorialsContentSection>();
    Engine::SceneObject& tutorials = ctx.Managers().CreateChild("Tutorials");

    // One table of operations per scenario: every one offers the controller's and the
    // purchases', and its own under names other scenarios may share.
    std::map<Scenario, TutorialActionTable*> tables;
    // This list must hold every scenario that a script can name. For one left out, the lookup by
    // index below would insert a null table, and its controllers would log that they have no
    // operations to call.
    for (Scenario scenario :
         {Scenario::Any, Scenario::FTUE, Scenario::BuildingCraft, Scenario::Guest, Scenario::Milestone}) {
        // The registry owns the table; the map here holds plain pointers and ends with this
        // function, while controllers go on using the tables.
        TutorialActionTable& table = ctx.registry.Keep(std::make_unique<TutorialActionTable>(scenario));
        BindControllerActions(table);
        BindPurchaseActions(table, ctx);
        tables[scenario] = &table;
    }

    TutorialController::References refs;
    // The overlay is built once and the same pieces go into the references of every controller,
    // which is why a controller moves them only while it is playing.
    refs.overlay = TutorialOverlayView::Build(ctx.Canvas());
    refs.sfxOnPlayerClick = ctx.Sound(Engine::AudioSynth::BUTTON_CLICK);
    refs.sfxOnShowLabel = ctx.Sound(Engine::AudioSynth::FROG_CROAK);
    // With analytics off there is no bridge, and nothing is sent.
    refs.sendProgress = [](const std::string& progression) {
        // The manager is read at each send, not captured now, so one that appears or disappears
        // after assembly is respected.
        if (BeaconManager* beacon = ExternalStatic::beaconManager) {
            beacon->SendCustomEvent(ConstVarBeacon::BEACON_EVENT_TUTORIAL_PROGRESS,
                                    ConstVarBeacon::BEACON_PARAM_TUTORIAL_PROGRESSION, progression);
        }
    };
    std::vector<TutorialController*> controllers;
    for (const TutorialScript& script : content.Scripts()) {
        // The one refs object is reused through the loop with only its table changed; this works
        // because the controller's constructor takes its references by value.
        refs.actions = tables[script.Scenario];
        controllers.push_back(&tutorials.CreateChild("TutorialController_" + script.TutorialID->ID)
                                   .AddComponent<TutorialController>(script.TutorialID, script.Stages, refs));
    }
    auto& manager = tutorials.AddComponent<TutorialManager>(controllers);
    // The manager gets the complete list of controllers in its constructor, so it has to come
    // after the loop and before the opening asks it for a controller.
    ctx.registry.Provide(manager);
    ctx.startup.RegisterInitialize("_tutorialManager", manager);

    // The opening: the intro clip on the video panel, the opening conversation, the tutorial;
    // the warning notice and the daily reward are queued at its end.
    FTUE_TutorialScenario::References ftue;
    ftue._ftueClip = &IntroVideoClip::Clip();
    if (VideoPlayer* video = ctx.registry.Find<VideoPlayer>()) {
        // Without a video player this callback stays empty, as do the two below for a missing
        // warning prompt or daily reward.
        ftue.isClipPlaying = [video] { return video->IsPlaying(); };
    }
    ftue._ftueDialogue = content.FtueDialogue();
    ftue._tutorialID = content.FirstTimeTutorial();
    ftue._tutorialPondID = content.FtuePond();
    ftue._tutorialBuildingID = content.FtueBuilding();
    ftue._sfxOnFistPondBuild = ctx.Sound(Engine::AudioSynth::SPLASH);
    ftue._ftueTutorial = manager.FindTutorialController(content.FirstTimeTutorial());
    if (WarningPrompt* warning = ctx.registry.Find<WarningPrompt>()) {
        ftue._warningPrompt = [warning] { warning->OpenWarningPromtAfterTutorial(); };
    }
    if (DailyRewardManager* daily = ctx.registry.Find<DailyRewardManager>()) {
        ftue._dailyReward = [daily] { daily->OpenDailyRewardAfterTutorial(); };
    }
    // If the manager has no controller for the opening tutorial, the scenario component is not
    // created, its operations stay unbound and nothing is registered to initialize.
    if (ftue._ftueTutorial) {
        auto& scenario =
            tutorials.CreateChild("FTUE_TutorialScenario").AddComponent<FTUE_TutorialScenario>(ftue);
        BindOpeningActions(*tables[Scenario::FTUE], scenario);
        ctx.startup.RegisterInitialize("_ftueManager", scenario);
    }

    // The crafting tutorials; the builder gives each new crafting batch the finishing one.
    auto& crafting =
        tutorials.CreateChild("BuildingCraft_TutorialScenario")
            .AddComponent<BuildingCraft_TutorialScenario>(BuildingCraft_TutorialScenario::References{
                content.BuildingCraftTutorial(), content.BuildingCraftFinishStage()});
    BindCraftingActions(*tables[Scenario::BuildingCraft], crafting);
    ctx.startup.RegisterInitialize("_buildingCraftTutorial", crafting);
    if (auto* builder = ctx.registry.Find<World::MapObjectBuilder>()) {
        // Written straight into the builder's references, so the builder must already be
        // registered when the tutorials are assembled.
        builder->Refs().craftingFinishTutorialID = content.CraftingFinishTutorial();
    }

    // The guest and milestone tutorials.
    auto& guest = tutorials.CreateChild("Guest_TutorialScenario")
                      .AddComponent<Guest_TutorialScenario>(Guest_TutorialScenario::References{
                          content.PicnicMatBuilding(), content.GuestTutorial(), content.GuestFinishStage()});
    BindGuestActions(*tables[Scenario::Guest], guest);
    auto& milestone = tutorials.CreateChild("Milestone_TutorialScenario")
                          .AddComponent<Milestone_TutorialScenario>(content.MilestoneTutorial());
    BindMilestoneActions(*tables[Scenario::Milestone], milestone);
}

}  // namespace Mirewick
