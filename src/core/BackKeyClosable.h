#pragma once

#include <functional>

#include "core/BackKeyStack.h"
#include "engine/Component.h"

namespace Engine {
class UiButton;
}

namespace Mirewick {

/// Puts its panel on the scene's `BackKeyStack` while its object is in the active hierarchy:
/// on the close button of a panel, it joins when the panel opens and leaves when it closes, in
/// the order the player opened them, without the panel's own code knowing of the back key.
class BackKeyClosable : public Engine::Component {
public:
    explicit BackKeyClosable(std::function<void()> close) : _close(std::move(close)) {}

    /// Closes the way a tap on `button` does (same sounds, same state changes).
    static BackKeyClosable& OnButton(Engine::UiButton& button);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void()> _close;
    BackKeyStack* _stack = nullptr;
    BackKeyStack::EntryId _entry = 0;
};

}  // namespace Mirewick
