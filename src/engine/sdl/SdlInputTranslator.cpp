/*
 * Turns SDL events into calls on Input, with pointer positions in drawable pixels. Handle picks
 * the case by event type and returns whether it dealt with the event. Mouse positions pass through
 * FromWindow, while finger positions are scaled by the drawable size alone, so SetSizes must
 * follow every resize. The finger map ties SDL's finger ids to small pointer ids from touch down
 * to lift.
 */
#include "engine/sdl/SdlInputTranslator.h"

#include <SDL.h>

#include "engine/Input.h"

namespace Engine {

void SdlInputTranslator::SetSizes(Vec2Int windowSize, Vec2Int drawableSize) {
    // An empty size is ignored and the last good one stays, which keeps a zero from becoming a
    // divisor in FromWindow.
    if (windowSize.x > 0 && windowSize.y > 0) {
        _window = windowSize;
    }
    if (drawableSize.x > 0 && drawableSize.y > 0) {
        _drawable = drawableSize;
    }
}

Vec2 SdlInputTranslator::FromWindow(float x, float y) const {
    // With a window 800 wide and a drawable 1600 wide, x = 100 becomes 200.
    return {x * float(_drawable.x) / float(_window.x), y * float(_drawable.y) / float(_window.y)};
}

// Tries 0, 1, 2 and so on and returns the first id that neither Input nor the finger map is using.
// With fingers on 0 and 2 and nothing else held, a new finger gets 1.
int SdlInputTranslator::FreePointerId(const Input& input) const {
    for (int id = 0;; ++id) {
        if (input.FindTouch(id)) {
            continue;  // held, or lifted this very frame
        }
        bool mapped = false;
        for (const auto& [finger, pointer] : _fingers) {
            mapped = mapped || pointer == id;
        }
        if (!mapped) {
            return id;
        }
    }
}

bool SdlInputTranslator::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            input.NotifyQuit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            input.NotifyPause();
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            input.NotifyResume();
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    input.NotifyPause();
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    input.NotifyResume();
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    input.NotifyQuit();
                    return true;
                default:
                    return false;
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. Those are dropped, as the finger events
            // below already report the same press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.PointerDown(Input::MOUSE_POINTER_ID, FromWindow(float(e.button.x), float(e.button.y)));
            } else {
                input.PointerUp(Input::MOUSE_POINTER_ID, FromWindow(float(e.button.x), float(e.button.y)));
            }
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            const Vec2 p = FromWindow(float(e.motion.x), float(e.motion.y));
            input.MouseMove(p);
            // The hover position is updated on each motion, but a drag is reported only while the
            // button is down.
            if (input.IsPointerHeld(Input::MOUSE_POINTER_ID)) {
                input.PointerMove(Input::MOUSE_POINTER_ID, p);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            // A flipped wheel reports its values negated, so the sign turns them back: -1.5
            // becomes 1.5.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.AddWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return false;
            }
            // SDL gives finger positions as fractions of the window, so 0.25 across a drawable
            // 1600 wide is 400.
            const Vec2 p{e.tfinger.x * float(_drawable.x), e.tfinger.y * float(_drawable.y)};
            const std::int64_t finger = e.tfinger.fingerId;
            auto it = _fingers.find(finger);
            if (e.type == SDL_FINGERDOWN) {
                // A second down event for a finger already in the map keeps its pointer id.
                if (it == _fingers.end()) {
                    it = _fingers.emplace(finger, FreePointerId(input)).first;
                }
                input.PointerDown(it->second, p);
            } else if (it != _fingers.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input.PointerMove(it->second, p);
                } else {
                    input.PointerUp(it->second, p);
                    // Erased only after PointerUp has used the entry. Input may still list the
                    // touch this frame, which is why FreePointerId asks it too.
                    _fingers.erase(it);
                }
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input.AddText(e.text.text);
            return true;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    input.PressKey(Input::Key::Backspace);  // held, it keeps deleting
                    return true;
                case SDLK_RETURN:
                case SDLK_RETURN2:
                case SDLK_KP_ENTER:
                    // Key repeats are swallowed, so holding the key acts once.
                    if (e.key.repeat == 0) {
                        input.PressKey(Input::Key::Enter);
                    }
                    return true;
                case SDLK_ESCAPE:
                    if (e.key.repeat == 0) {
                        input.PressKey(Input::Key::Escape);
                        // Escape counts both as a key and as the back button.
                        input.PressBack();
                    }
                    return true;
                case SDLK_AC_BACK:
                    if (e.key.repeat == 0) {
                        input.PressBack();
                    }
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace Engine
