#pragma once

#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiTextInput;
}  // namespace Engine

namespace Mirewick {

class SO_ID;

/// The panel that asks for the town's name, opened by whoever raises `NamingTown` (the opening
/// tutorial, the town hall's rename). It opens on the current name; confirming a name that is
/// not empty announces it on `OnChangeWorldName` (the player data saves it) and closes. A name
/// can be picked from the suggestions as well as typed, and the panel can be closed without a
/// new name.
class NamingTown : public Engine::Component {
public:
    struct Authored {
        Engine::SceneObject* ui = nullptr;
        Engine::UiTextInput* inputField = nullptr;
        Engine::UiButton* confirmButton = nullptr;
        /// Puts the next suggested name into the field.
        Engine::UiButton* suggestButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
        std::vector<std::string> suggestedNames;
        const SO_ID* sfxOnConfirmName = nullptr;
    };

    NamingTown() = default;
    explicit NamingTown(Authored authored);

    /// Follows `NamingTown` and `SetWorldName` and wires the buttons; called once by start-up.
    void Initialize();
    void SetActive(bool state);
    void OnConfirmName();
    void SuggestName();

    bool IsShowing() const { return _showing; }
    const std::string& WorldName() const { return worldName; }

protected:
    void OnCreate() override;

private:
    Authored _a;
    std::string worldName;
    std::size_t nextSuggestion = 0;
    bool _showing = false;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
