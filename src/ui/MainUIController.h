#pragma once

#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// The always-present layer of buttons and counters over the town. It steps aside while the
/// player edits the town, draws ponds or follows a tutorial, and comes back when none of the
/// three is going on any more.
///
/// Other parts may also show or hide it outright (`ShowMainUIState`), whatever the three reasons
/// say; the next change of one of them applies the rule again.
class MainUIController : public Engine::Component {
public:
    MainUIController() = default;
    /// `ui` is the interface's root, shown and hidden as a whole.
    explicit MainUIController(Engine::SceneObject* ui) : _ui(ui) {}

    /// Follows edit mode, pond drawing, tutorials and the direct show-or-hide channel.
    void Initialize();

    /// Hides the interface when `state` is true, shows it otherwise.
    void HideMainUI(bool state);
    /// Hides the interface while any of the three reasons holds.
    void CheckingShowUI();

    bool IsShowing() const { return _showing; }
    bool IsOnEditing() const { return isOnEditing; }
    bool IsOnLandscaping() const { return isOnLandscaping; }
    bool IsOnPlayerTutorial() const { return isOnPlayerTutorial; }

private:
    Engine::SceneObject* _ui = nullptr;
    bool isOnEditing = false;
    bool isOnLandscaping = false;
    bool isOnPlayerTutorial = false;

    bool _showing = true;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
