/*
 * Keeps the list of current touches, sorted by id, and turns pointer events into per-frame state.
 * BeginFrame must run before a frame's events, because it clears the one-frame flags that the
 * event methods then set and the queries read. Moves and releases both go through Follow, so
 * position and delta are updated in one place. Pause, resume and quit calls are filtered by flags
 * so that listeners hear only real changes.
 */
#include "engine/Input.h"

#include <algorithm>

namespace Engine {

void Input::BeginFrame() {
    // Lifted touches go first, so the loop below ages only those still held; their claim and start
    // position carry over.
    std::erase_if(_touches, [](const Touch& t) { return t.endedThisFrame; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
        t.beganThisFrame = false;
    }
    _wheel = {};
    _backPressed = false;
    _typedText.clear();
    _keysPressed.clear();
}

Touch* Input::Find(int id) {
    for (Touch& t : _touches) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

const Touch* Input::FindTouch(int id) const {
    return const_cast<Input*>(this)->Find(id);
}

void Input::PointerDown(int id, Vec2 screen) {
    if (id == MOUSE_POINTER_ID) {
        _mousePosition = screen;
    }
    Touch* t = Find(id);
    if (!t) {
        Touch fresh;
        fresh.id = id;
        // Inserting before the first larger id keeps the list sorted: id 1 joining 0 and 2 lands
        // between them. The insertion can move elements, so earlier Touch pointers are no longer
        // valid.
        auto at = std::find_if(_touches.begin(), _touches.end(), [id](const Touch& o) { return o.id > id; });
        t = &*_touches.insert(at, fresh);
    }
    // A second press of a pointer whose release was missed starts over from here.
    t->position = screen;
    t->startPosition = screen;
    t->delta = {};
    t->phase = TouchPhase::Began;
    t->beganThisFrame = true;
    t->endedThisFrame = false;
    t->claimed = false;
}

Touch* Input::Follow(int id, Vec2 screen) {
    if (id == MOUSE_POINTER_ID) {
        _mousePosition = screen;
    }
    Touch* t = Find(id);
    if (!t || t->endedThisFrame) {
        return nullptr;
    }
    // Adds up over several events in one frame: x going 10, 13, 18 gives a delta of 3 + 5 = 8.
    t->delta += screen - t->position;
    t->position = screen;
    return t;
}

void Input::PointerMove(int id, Vec2 screen) {
    Touch* t = Follow(id, screen);
    // A touch that went down this frame stays Began even when it moves.
    if (t && !t->beganThisFrame) {
        t->phase = TouchPhase::Moved;
    }
}

void Input::PointerUp(int id, Vec2 screen) {
    if (Touch* t = Follow(id, screen)) {
        t->phase = TouchPhase::Ended;
        t->endedThisFrame = true;
    }
}

void Input::PointerCancel(int id) {
    Touch* t = Find(id);
    if (!t || t->endedThisFrame) {
        return;
    }
    t->phase = TouchPhase::Canceled;
    t->endedThisFrame = true;
}

void Input::NotifyPause() {
    if (_paused) {
        return;
    }
    // Set before the callbacks run, so a listener sees the new state and a nested call returns
    // early.
    _paused = true;
    OnPause.Invoke();
}

void Input::NotifyResume() {
    if (!_paused) {
        return;
    }
    _paused = false;
    OnResume.Invoke();
}

void Input::NotifyQuit() {
    if (_quitRequested) {
        return;  // the window closing and the system's quit come together
    }
    _quitRequested = true;
    OnQuit.Invoke();
}

bool Input::GetPointerDown(int id) const {
    const Touch* t = FindTouch(id);
    return t && t->beganThisFrame;
}

bool Input::GetPointerUp(int id) const {
    const Touch* t = FindTouch(id);
    return t && t->endedThisFrame;
}

bool Input::IsPointerHeld(int id) const {
    const Touch* t = FindTouch(id);
    return t && !t->endedThisFrame;
}

Vec2 Input::PointerPosition(int id) const {
    if (const Touch* t = FindTouch(id)) {
        return t->position;
    }
    return id == MOUSE_POINTER_ID ? _mousePosition : Vec2{};
}

void Input::ClaimPointer(int id) {
    if (Touch* t = Find(id)) {
        t->claimed = true;
    }
}

bool Input::IsPointerClaimed(int id) const {
    const Touch* t = FindTouch(id);
    return t && t->claimed;
}

}  // namespace Engine
