/*
 * Registers a close action with the scene's back-key stack on enable and withdraws it by entry ID
 * on disable; without that service in the scene, both steps do nothing.
 */
#include "core/BackKeyClosable.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"

namespace Mirewick {

BackKeyClosable& BackKeyClosable::OnButton(Engine::UiButton& button) {
    Engine::UiButton* target = &button;
    return button.Object().AddComponent<BackKeyClosable>([target] {
        // Checked at each press, so a button disabled later ignores the back key.
        if (target->IsInteractable()) {
            target->OnClick.Invoke();
        }
    });
}

void BackKeyClosable::OnEnable() {
    _stack = GetScene().Service<BackKeyStack>();
    if (_stack) {
        _entry = _stack->Push(_close);
    }
}

void BackKeyClosable::OnDisable() {
    if (_stack) {
        _stack->Remove(_entry);
        _stack = nullptr;
    }
}

}  // namespace Mirewick
