#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
class UiTextInput;
}  // namespace Engine

namespace Mirewick {

class SO_ID;

/// The panel that asks for the town's name: opened on the `NamingTown` channel (by the opening
/// tutorial and the town hall's rename), pre-filled with the current name (which it follows on
/// `SetWorldName`). Confirming raises `OnChangeWorldName` with the name exactly as typed; the
/// player data saves it and answers with `SetWorldName`. A town that has no name yet must get
/// one: the panel then has no close button.
///
/// A name is refused, with a line saying why, when it is empty, longer than
/// `MAX_TOWN_NAME_LENGTH` characters, or holds a control character or bytes that are not UTF-8
/// (a name reaches the save, the summary and the log, and must stay one readable line). Spaces
/// count as characters: a single space is a name.
class NamingTown : public Engine::Component {
public:
    static constexpr std::size_t MAX_TOWN_NAME_LENGTH = 24;
    static constexpr const char* EMPTY_NAME_MESSAGE = TrMark("Give your town a name first.");
    static constexpr const char* LONG_NAME_MESSAGE = TrMark("That name is too long: 24 letters at most.");
    static constexpr const char* BAD_CHARACTER_MESSAGE =
        TrMark("That name holds a character a town sign cannot show.");

    struct References {
        Engine::SceneObject* ui = nullptr;
        Engine::UiTextInput* inputField = nullptr;
        Engine::UiButton* confirmButton = nullptr;
        /// Puts the panel away without renaming; hidden while the town has no name yet (the
        /// opening tutorial waits for one). May be null.
        Engine::UiButton* closeButton = nullptr;
        /// Says why a name was refused; hidden otherwise.
        Engine::UiText* refusalText = nullptr;
        const SO_ID* sfxOnConfirmName = nullptr;
    };

    explicit NamingTown(References refs) : _refs(std::move(refs)) {}

    /// Joins `NamingTown` and `SetWorldName`.
    void Initialize();
    void SetActive(bool state);
    /// The confirm button (and Enter in the field).
    void OnConfirmName();

    /// Why `name` cannot be a town's name; none when it can.
    static std::optional<std::string> RefusalOf(std::string_view name);

    const std::string& WorldName() const { return worldName; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ShowRefusal(const std::string& message);

    References _refs;
    std::string worldName;
    std::vector<Engine::Subscription> _channels;
    std::vector<Engine::Subscription> _buttons;
};

}  // namespace Mirewick
