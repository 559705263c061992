#include "tutorial/TutorialActionTable.h"

#include "engine/Log.h"

namespace Mirewick {

const std::vector<TutorialActionTable::Known>& TutorialActionTable::KnownActions() {
    static const std::vector<Known> known = {
        // The controller running the part.
        {"FinishTutorial", Argument::None},
        {"SetFreeRoaming", Argument::None},
        {"LabelTutorialSetActive", Argument::Bool},
        {"PressHighlightedControl", Argument::None},
        // The opening tutorial.
        {"ShowMainUI", Argument::None},
        {"AdjustViewToPondTutorial", Argument::None},
        {"AdjustViewToBuildingTutorial", Argument::None},
        {"CollectBuildingIncomeTutorial", Argument::None},
        {"SetTownNameTutorial", Argument::None},
        {"OpenWaitingFTUEPanel", Argument::None},
        // The shop's and the pond panel's scripted purchases.
        {"Tutorial_SetActiveShop", Argument::Bool},
        {"Tutorial_BuildBuilding", Argument::Building},
        {"Tutorial_SetActiveLandscape", Argument::Bool},
        {"Tutorial_BuildPond", Argument::Pond},
        // The crafting tutorials.
        {"InitializeBuildingCraftTutorial", Argument::None},
        {"InitializeCraftingFinishTutorial", Argument::None},
        {"ClickBuildingObjectInfo", Argument::None},
        {"AwaitPanelCloseFinishState", Argument::None},
        {"EndTutorial", Argument::None},
    };
    return known;
}

const TutorialActionTable::Known* TutorialActionTable::FindKnown(std::string_view name) {
    for (const Known& known : KnownActions()) {
        if (known.name == name) {
            return &known;
        }
    }
    return nullptr;
}

bool TutorialActionTable::Bind(std::string_view name, Handler handler) {
    if (!FindKnown(name)) {
        Engine::Log::Error("Unknown tutorial operation: " + std::string(name));
        return false;
    }
    _handlers[std::string(name)] = std::move(handler);
    return true;
}

bool TutorialActionTable::Run(TutorialController& controller, const TutorialAction& action) const {
    auto it = _handlers.find(action.Call);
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
