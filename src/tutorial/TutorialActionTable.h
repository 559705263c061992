#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/TutorialAction.h"

namespace Mirewick {

class TutorialController;

/// The operations that authored tutorial parts may call, by name.
///
/// The names and the kind of argument each takes are fixed here, so that the content can be
/// checked before the game starts; the scene assembly binds each name to the component that
/// offers it (the tutorial controller running the part, a scenario, the shop, the pond panel).
/// A part that calls a name nobody bound logs an error and goes on with its other actions.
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

    struct Known {
        std::string_view name;
        Argument argument;
    };

    /// Runs one action for the controller whose part is passed.
    using Handler = std::function<void(TutorialController& controller, const TutorialAction& action)>;

    static constexpr const char* UNBOUND_ACTION_MESSAGE = "No tutorial operation is bound to: ";

    /// Every name an authored part may call.
    static const std::vector<Known>& KnownActions();
    /// Null for a name that is not known.
    static const Known* FindKnown(std::string_view name);

    /// Binds a known name (replacing an earlier binding); false, and nothing bound, for an
    /// unknown one.
    bool Bind(std::string_view name, Handler handler);
    /// Runs the action; false (and logged) when its name is not bound.
    bool Run(TutorialController& controller, const TutorialAction& action) const;
    bool IsBound(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> _handlers;
};

}  // namespace Mirewick
