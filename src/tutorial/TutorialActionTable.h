#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/TutorialAction.h"

namespace Mirewick {

class TutorialController;

/// The operations that authored tutorial parts may call, by name, for the scenario a tutorial
/// belongs to.
///
/// Every tutorial may call the operations of the controller running it and the shop's and the
/// pond panel's scripted purchases; a tutorial of a scenario (the opening, the crafting, the
/// guest or the milestone tutorials) may also call that scenario's, and several scenarios offer
/// operations of the same name (each moves the camera to its own building). The names, the kind
/// of argument each takes and who offers it are fixed here, so that the content can be checked
/// before the game starts; the scene assembly binds each name, in the table of each scenario, to
/// the component that offers it. A part that calls a name nobody bound logs an error and goes on
/// with its other actions.
class TutorialActionTable {
public:
    enum class Argument {
        None,
        /// `TutorialAction::Flag`.
        Bool,
        /// `TutorialAction::Building`.
        Building,
        /// `TutorialAction::Pond`.
        Pond,
    };

    /// Who offers an operation; `Any` offers it to every tutorial.
    enum class Scenario {
        Any,
        FTUE,
        BuildingCraft,
        Guest,
        Milestone,
    };

    struct Known {
        std::string_view name;
        Argument argument;
        Scenario offeredBy;
    };

    /// Runs one action for the controller whose part is passed.
    using Handler = std::function<void(TutorialController& controller, const TutorialAction& action)>;

    static constexpr const char* UNBOUND_ACTION_MESSAGE = "No tutorial operation is bound to: ";

    /// Every name an authored part may call, with who offers it.
    static const std::vector<Known>& KnownActions();
    /// What a tutorial of `scenario` calls by that name; null when nobody offers it there.
    static const Known* FindKnown(std::string_view name, Scenario scenario);
    /// Whether any tutorial may call the name.
    static bool IsKnownAnywhere(std::string_view name);
    /// The scenario's name in the content ("FTUE", "BuildingCraft", "Guest", "Milestone").
    static std::optional<Scenario> ScenarioNamed(std::string_view name);
    static std::string_view NameOf(Scenario scenario);

    /// The operations of tutorials of `scenario`.
    explicit TutorialActionTable(Scenario scenario = Scenario::Any) : _scenario(scenario) {}

    Scenario OfScenario() const { return _scenario; }
    /// Binds a name this table's tutorials may call (replacing an earlier binding); false, and
    /// nothing bound, for any other.
    bool Bind(std::string_view name, Handler handler);
    /// Runs the action; false (and logged) when its name is not bound.
    bool Run(TutorialController& controller, const TutorialAction& action) const;
    bool IsBound(std::string_view name) const;

private:
    Scenario _scenario;
    std::map<std::string, Handler, std::less<>> _handlers;
};

}  // namespace Mirewick
