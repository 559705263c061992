/*
 * Holds the fixed list of operations that tutorial content may name, and the handlers bound to
 * them for one scenario. Bind accepts a name only if the list offers it to this table's scenario,
 * and Run later looks up the handler by the action's name. An operation therefore needs both a row
 * in the list and a bound handler before a tutorial part can use it.
 */
#include "tutorial/TutorialActionTable.h"

#include "engine/Log.h"

namespace Mirewick {

const std::vector<TutorialActionTable::Known>& TutorialActionTable::KnownActions() {
    using A = Argument;
    using S = Scenario;
    // Built on the first call and kept until the program ends, so the pointers FindKnown returns
    // into it stay valid. A name may have several rows when several scenarios offer it, as
    // ClickBuildingObjectInfo does for BuildingCraft and Guest.
    static const std::vector<Known> known = {
        // The controller running the part.
        {"FinishTutorial", A::None, S::Any},
        {"SetFreeRoaming", A::None, S::Any},
        {"LabelTutorialSetActive", A::Bool, S::Any},
        {"PressHighlightedControl", A::None, S::Any},
        // The shop's and the pond panel's scripted purchases.
        {"Tutorial_SetActiveShop", A::Bool, S::Any},
        {"Tutorial_BuildBuilding", A::Building, S::Any},
        {"Tutorial_SetActiveLandscape", A::Bool, S::Any},
        {"Tutorial_BuildPond", A::Pond, S::Any},
        // The opening.
        {"ShowMainUI", A::None, S::FTUE},
        {"AdjustViewToPondTutorial", A::None, S::FTUE},
        {"AdjustViewToBuildingTutorial", A::None, S::FTUE},
        {"CollectBuildingIncomeTutorial", A::None, S::FTUE},
        {"SetTownNameTutorial", A::None, S::FTUE},
        {"OpenWaitingFTUEPanel", A::None, S::FTUE},
        // The crafting tutorials.
        {"InitializeBuildingCraftTutorial", A::None, S::BuildingCraft},
        {"InitializeCraftingFinishTutorial", A::None, S::BuildingCraft},
        {"ClickBuildingObjectInfo", A::None, S::BuildingCraft},
        {"AwaitPanelCloseFinishState", A::None, S::BuildingCraft},
        {"EndTutorial", A::None, S::BuildingCraft},
        // The guest tutorials.
        {"InitializeGuestBuildingTutorial", A::None, S::Guest},
        {"ClickBuildingObjectInfo", A::None, S::Guest},
        {"AwaitPanelCloseFinishState", A::None, S::Guest},
        {"EndTutorial", A::None, S::Guest},
        // The milestone tutorial.
        {"ShowMainUI", A::None, S::Milestone},
        {"SetActiveMilestonePanel", A::Bool, S::Milestone},
        {"AwaitPanelCloseFinishState", A::None, S::Milestone},
        {"EndTutorial", A::None, S::Milestone},
    };
    return known;
}

const TutorialActionTable::Known* TutorialActionTable::FindKnown(std::string_view name, Scenario scenario) {
    for (const Known& known : KnownActions()) {
        // Rows marked Any match whichever scenario asks. ShowMainUI is found for FTUE and
        // Milestone but not for Guest, while FinishTutorial is found for all of them.
        if (known.name == name && (known.offeredBy == Scenario::Any || known.offeredBy == scenario)) {
            return &known;
        }
    }
    return nullptr;
}

// Ignores the scenario, which lets a caller tell a misspelt name from one that exists but belongs
// to another scenario.
bool TutorialActionTable::IsKnownAnywhere(std::string_view name) {
    for (const Known& known : KnownActions()) {
        if (known.name == name) {
            return true;
        }
    }
    return false;
}

std::optional<TutorialActionTable::Scenario> TutorialActionTable::ScenarioNamed(std::string_view name) {
    // Any is left out because it marks rows open to every scenario and is not one itself. A new
    // scenario must be added here as well as in NameOf, or its name will not be recognised.
    for (Scenario s : {Scenario::FTUE, Scenario::BuildingCraft, Scenario::Guest, Scenario::Milestone}) {
        if (NameOf(s) == name) {
            return s;
        }
    }
    return std::nullopt;
}

std::string_view TutorialActionTable::NameOf(Scenario scenario) {
    switch (scenario) {
        case Scenario::FTUE:
            return "FTUE";
        case Scenario::BuildingCraft:
            return "BuildingCraft";
        case Scenario::Guest:
            return "Guest";
        case Scenario::Milestone:
            return "Milestone";
        case Scenario::Any:
            break;
    }
    return "";
}

bool TutorialActionTable::Bind(std::string_view name, Handler handler) {
    if (!FindKnown(name, _scenario)) {
        Engine::Log::Error("Unknown tutorial operation: " + std::string(name));
        return false;
    }
    // Binding the same name again replaces the earlier handler.
    _handlers[std::string(name)] = std::move(handler);
    return true;
}

bool TutorialActionTable::Run(TutorialController& controller, const TutorialAction& action) const {
    auto it = _handlers.find(action.Call);
    // A name that passes the list can still lack a handler, so this is checked on each run: the
    // action is logged and skipped, and the false result tells the caller.
    if (it == _handlers.end() || !it->second) {
        Engine::Log::Error(UNBOUND_ACTION_MESSAGE + action.Call);
        return false;
    }
    it->second(controller, action);
    return true;
}

bool TutorialActionTable::IsBound(std::string_view name) const {
    return _handlers.find(name) != _handlers.end();
}

}  // namespace Mirewick
