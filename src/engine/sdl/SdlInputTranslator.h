#pragma once

#include <cstdint>
#include <map>

#include "engine/Math.h"

union SDL_Event;

namespace Engine {

class Input;

/// Turns SDL events into `Input` calls.
///
/// - The left mouse button is pointer 0; mouse positions are scaled from window points to
///   drawable pixels, so on a high-density screen they match what is drawn.
/// - Fingers take the lowest pointer id not in use; their normalised positions are scaled to
///   the drawable size. Mouse events SDL makes up from touches (and touches it makes up from
///   the mouse) are ignored, so one finger is never two pointers.
/// - The wheel's y is positive away from the player, whatever the system's scroll direction.
/// - Escape and the Android back key are the back key; Escape is also a text field's Escape key.
/// - Typed text (the system's text input, so keyboard layouts and input methods work) is
///   `Input::AddText`; Backspace (with its repeats), Enter and Escape are `Input::PressKey`.
/// - Going to the background or minimising pauses; coming back or restoring resumes; closing
///   the window, the system's quit and app termination quit.
class SdlInputTranslator {
public:
    /// Window size in points and drawable size in pixels (they differ on high-density screens).
    void SetSizes(Vec2Int windowSize, Vec2Int drawableSize);
    Vec2Int DrawableSize() const { return _drawable; }

    /// Feeds one event to `input`; true when it was an input or app event it understood.
    bool Handle(const SDL_Event& event, Input& input);

private:
    Vec2 FromWindow(float x, float y) const;
    int FreePointerId(const Input& input) const;

    Vec2Int _window{540, 960};
    Vec2Int _drawable{540, 960};
    std::map<std::int64_t, int> _fingers;  // SDL finger id -> pointer id
};

}  // namespace Engine
