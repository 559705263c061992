/*
 * Keeps the start-up order in one fixed table and lets registrations only fill its slots, never
 * add or move them. The constructor makes one empty slot per known step; `Register` and
 * `AwaitAfter` find a slot by name and fill in its action or conditions. `Steps` then walks the
 * slots in table order and leaves out the empty ones, so the order of registration has no effect.
 * Bad registrations go through `Refuse` and leave the slots unchanged.
 */
#include "core/StartupSequence.h"

#include "engine/Log.h"

namespace Mirewick {

namespace {

using Phase = StartupSequence::Phase;

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

}  // namespace

// A row's position within its phase is its running order, so moving a row changes start-up. The
// names are views of string literals, which live as long as the program, so slots can copy the
// views.
const std::vector<StartupSequence::KnownStep>& StartupSequence::KnownSteps() {
    static const std::vector<KnownStep> steps = {
        // The static services, prepared before any other component is created.
        {"StaticJsonPrefs.InitializeData", Phase::OnCreation},
        // What an unfinished opening left in the store goes before anyone reads it.
        {"NewTownReset.ClearBrokenOffOpening", Phase::OnCreation},
        {"StaticEventsManager.Initialize", Phase::OnCreation},
        {"PlayerBankDepositSaveData.Initialize", Phase::OnCreation},
        {"PlayerFoodcartTradeSaveData.Initialize", Phase::OnCreation},
        {"StaticPlayerBusyState.Initialize", Phase::OnCreation},
        // The first frame: what comes before the clock's first server time (the lifetime
        // counters first, read from the preferences before any manager reports to them)…
        {"StaticEventManager.LoadCommonEventData", Phase::FirstFrame},
        {"_dialogueData", Phase::FirstFrame},
        {"_statusUI", Phase::FirstFrame},
        {"_timerControl", Phase::FirstFrame},
        // …and every manager after it. Each joins its channels here; the player data goes last
        // because loading the town raises the channels the others have just joined.
        {"_inputListener", Phase::FirstFrame},
        {"_exitGameListener", Phase::FirstFrame},
        {"_shopController", Phase::FirstFrame},
        {"_upgradeBuildingPrompt", Phase::FirstFrame},
        {"StaticAnimalGuestManager.OnLoadData", Phase::FirstFrame},
        {"StaticMilestoneManager.OnLoadData", Phase::FirstFrame},
        {"_ftueManager", Phase::FirstFrame},
        {"_buildingCraftTutorial", Phase::FirstFrame},
        {"_tutorialManager", Phase::FirstFrame},
        {"_audioManager", Phase::FirstFrame},
        {"_settingManager", Phase::FirstFrame},
        {"_mainUIControl", Phase::FirstFrame},
        {"_gridSystem", Phase::FirstFrame},
        {"_frogInitializeSpawner", Phase::FirstFrame},
        {"_landscapingDrawBuilder", Phase::FirstFrame},
        {"_namingTown", Phase::FirstFrame},
        {"_videoPlayer", Phase::FirstFrame},
        {"_dialogueUI", Phase::FirstFrame},
        {"_expandMapPrompt", Phase::FirstFrame},
        {"_mapBuilder", Phase::FirstFrame},
        {"_playerData", Phase::FirstFrame},
    };
    return steps;
}

StartupSequence::StartupSequence() {
    for (const KnownStep& known : KnownSteps()) {
        // The slots are filled only here. Since the vector does not grow later, pointers from
        // `Find` and `Steps` stay valid while the sequence stays in place.
        _slots.push_back(Step{known.name, known.phase, {}, {}});
    }
}

// Exact, case-sensitive match; null when the name is not in the table.
StartupSequence::Step* StartupSequence::Find(std::string_view name) {
    for (Step& slot : _slots) {
        if (slot.name == name) {
            return &slot;
        }
    }
    return nullptr;
}

// Logs before moving the message into the list, as the move leaves the string unspecified. The
// result is false in every case, so callers can return it directly.
bool StartupSequence::Refuse(std::string message) {
    Engine::Log::Error(message);
    _refusals.push_back(std::move(message));
    return false;
}

bool StartupSequence::Register(std::string_view name, Action action) {
    Step* slot = Find(name);
    if (!slot) {
        std::string known;
        for (const KnownStep& step : KnownSteps()) {
            // The separator is added only once the list has text, giving "a, b" with no leading
            // comma.
            known += (known.empty() ? "" : ", ") + std::string(step.name);
        }
        return Refuse("start-up has no step named " + Quoted(name) + "; the known steps are " + known);
    }
    if (!action) {
        return Refuse("start-up step " + Quoted(name) + " was registered without an action");
    }
    // The first action stays in place; a second one is refused, not swapped in.
    if (slot->action) {
        return Refuse("start-up step " + Quoted(name) + " is registered twice");
    }
    slot->action = std::move(action);
    return true;
}

// Needs no action under the same name, and may be called before or after `Register`. Repeated
// calls add conditions: two calls for `_timerControl` make start-up wait until both hold.
bool StartupSequence::AwaitAfter(std::string_view name, Condition ready) {
    Step* slot = Find(name);
    if (!slot) {
        return Refuse("start-up has no step named " + Quoted(name) + " to wait after");
    }
    // `SceneSetup::OnCreate` runs its steps in a plain loop that cannot suspend, so a condition
    // there would go unchecked.
    if (slot->phase == Phase::OnCreation) {
        return Refuse("start-up cannot wait after " + Quoted(name) + ": it runs while the scene is created");
    }
    if (!ready) {
        return Refuse("start-up was asked to wait after " + Quoted(name) + " without a condition");
    }
    slot->waitFor.push_back(std::move(ready));
    return true;
}

std::vector<const StartupSequence::Step*> StartupSequence::Steps(Phase phase) const {
    std::vector<const Step*> steps;
    for (const Step& slot : _slots) {
        // A slot with only a condition counts as registered, so its wait still takes place
        // although there is nothing to run.
        if (slot.phase == phase && (slot.action || !slot.waitFor.empty())) {
            steps.push_back(&slot);
        }
    }
    return steps;
}

// Uses the same test as `Steps` but covers both phases; creation names come first because the
// table lists them first.
std::vector<std::string> StartupSequence::RegisteredNames() const {
    std::vector<std::string> names;
    for (const Step& slot : _slots) {
        if (slot.action || !slot.waitFor.empty()) {
            names.emplace_back(slot.name);
        }
    }
    return names;
}

}  // namespace Mirewick
