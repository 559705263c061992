#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Channel.h"
#include "engine/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One pointer in contact with the screen this frame (or lifted during it).
struct Touch {
    int id = 0;
    /// Screen pixels, origin at the top-left, y growing downward.
    Vec2 position{};
    /// Movement since the previous frame.
    Vec2 delta{};
    Vec2 startPosition{};
    TouchPhase phase = TouchPhase::Began;
    bool beganThisFrame = false;
    bool endedThisFrame = false;
    /// Taken by an interface widget; the world ignores it (see `Input::ClaimPointer`).
    bool claimed = false;
};

/// The current state of the player's pointers, keys and the app's life, as one per-scene
/// service (`scene.SetService<Input>(&input)`).
///
/// Pointers are touches with small ids: the mouse's left button is touch 0 (the first touch);
/// fingers take the lowest free id, so on a phone the first finger is 0 and the second 1.
/// A touch shows phase Began in the frame it went down, Moved or Stationary while held, and
/// Ended (or Canceled) in the frame it lifted; it is gone the frame after.
///
/// Feeding, once per frame before the scene steps: `BeginFrame()`, then the events of the frame
/// (`PointerDown`/`Move`/`Up`, `AddWheel`, `PressBack`, `NotifyPause`…). The SDL window does
/// this in `PumpEvents`; tests and input scripts call the same operations directly.
///
/// Typing: text the player typed this frame (`AddText`, UTF-8) and the editing keys they pressed
/// (`PressKey`) are kept for the frame; the widget system hands them to the focused text field.
/// A field asks for the system's text input (and on-screen keyboard) through
/// `SetTextInputWanted`, and the window starts or stops it when it next pumps events.
///
/// Widgets: when an interface widget takes a press, it calls `ClaimPointer(id)` before the world
/// reads input (widgets hit-test while events are pumped, or in their own update ahead of the
/// world's listeners). The claim lasts until that pointer lifts; world input skips claimed
/// pointers through `IsPointerClaimed(id)`.
class Input {
public:
    static constexpr int MOUSE_POINTER_ID = 0;

    /// The keys a text field listens to; printable keys arrive as typed text instead.
    enum class Key { Backspace, Enter, Escape };
    /// A key and where it fell in the frame's typing: after the first `textOffset` bytes of
    /// `TypedText()`, so "ab", Backspace, "c" in one slow frame still leaves "ac".
    struct KeyPress {
        Key key = Key::Enter;
        std::size_t textOffset = 0;
        bool operator==(const KeyPress&) const = default;
    };

    // Feeding.
    /// Ages last frame's events: lifted touches go, the others become Stationary with no
    /// delta; the wheel, the back key, typed text and keys of the last frame are cleared.
    void BeginFrame();
    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    /// The system took the pointer away (a call, a gesture): it ends without a release.
    void PointerCancel(int id);
    /// Where the mouse is, pressed or not.
    void MouseMove(Vec2 screen) { _mousePosition = screen; }
    /// Wheel steps; y is positive when the wheel turns away from the player.
    void AddWheel(Vec2 delta) { _wheel += delta; }
    void PressBack() { _backPressed = true; }
    /// Someone else handled this frame's back key (a text field that stopped editing).
    void ConsumeBack() { _backPressed = false; }
    void AddText(std::string_view utf8) { _typedText += utf8; }
    void PressKey(Key key) { _keysPressed.push_back({key, _typedText.size()}); }
    void SetTextInputWanted(bool wanted) { _textInputWanted = wanted; }
    /// The app went to the background or was minimised; raised once per change.
    void NotifyPause();
    void NotifyResume();
    /// The player or the system asked the app to close; raised once, `QuitRequested()` stays
    /// true after.
    void NotifyQuit();

    // Queries.
    /// Touches of this frame, lifted ones included, in order of id.
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return int(_touches.size()); }
    const Touch* FindTouch(int id) const;
    /// Went down this frame.
    bool GetPointerDown(int id) const;
    /// Lifted (or was cancelled) this frame.
    bool GetPointerUp(int id) const;
    /// In contact now.
    bool IsPointerHeld(int id) const;
    /// The pointer's last position; for the mouse also while no button is held.
    Vec2 PointerPosition(int id = MOUSE_POINTER_ID) const;
    Vec2 MousePosition() const { return _mousePosition; }
    Vec2 WheelDelta() const { return _wheel; }
    bool BackPressed() const { return _backPressed; }
    /// Text typed this frame, in UTF-8.
    const std::string& TypedText() const { return _typedText; }
    /// Editing keys pressed this frame, in order (held Backspace repeats).
    const std::vector<KeyPress>& KeysPressed() const { return _keysPressed; }
    /// A text field has focus and wants typed text.
    bool TextInputWanted() const { return _textInputWanted; }
    bool QuitRequested() const { return _quitRequested; }
    bool IsPaused() const { return _paused; }

    // Widgets.
    /// Marks a pointer as taken by a widget until it lifts; a pointer not in contact is ignored.
    void ClaimPointer(int id);
    bool IsPointerClaimed(int id) const;

    /// Raised when the app goes to the background, comes back, and is asked to quit.
    CallbackList<> OnPause;
    CallbackList<> OnResume;
    CallbackList<> OnQuit;

private:
    Touch* Find(int id);
    /// Moves the pointer `id` to `screen` (the mouse's position too) and returns its touch, or
    /// null when it is not down or already ended this frame.
    Touch* Follow(int id, Vec2 screen);

    std::vector<Touch> _touches;
    Vec2 _mousePosition{};
    Vec2 _wheel{};
    std::string _typedText;
    std::vector<KeyPress> _keysPressed;
    bool _backPressed = false;
    bool _textInputWanted = false;
    bool _quitRequested = false;
    bool _paused = false;
};

}  // namespace Engine
