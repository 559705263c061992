#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWidget.h"

namespace EngineTest {

/// A scene with input and a widget system on a 540 × 960 screen (half the reference size), and
/// helpers to build widgets and to play pointer frames.
class UiTestScene {
public:
    static constexpr float DT = 1.0f / 60.0f;

    UiTestScene() {
        scene.SetService<Engine::Input>(&input);
        scene.SetService<Engine::UiSystem>(&ui);
        ui.SetScreenSize({540.0f, 960.0f});
    }

    /// A widget of type T on a new object named `name` (under `parent`, or at the root).
    template <class T, class... A>
    T& Add(const std::string& name, Engine::SceneObject* parent, A&&... args) {
        Engine::SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        return o.AddComponent<T>(std::forward<A>(args)...);
    }

    /// One frame: fresh input, the given events, widgets, then the scene.
    void Frame(const std::function<void()>& events = {}) {
        input.BeginFrame();
        if (events) {
            events();
        }
        ui.ProcessInput(input);
        scene.Step(DT);
    }

    /// Reference pixels to screen pixels.
    Engine::Vec2 Screen(Engine::Vec2 reference) const { return ui.ReferenceToScreen(reference); }

    void Press(Engine::Vec2 reference, int id = 0) {
        Frame([&] { input.PointerDown(id, Screen(reference)); });
    }
    void Move(Engine::Vec2 reference, int id = 0) {
        Frame([&] { input.PointerMove(id, Screen(reference)); });
    }
    void Release(Engine::Vec2 reference, int id = 0) {
        Frame([&] { input.PointerUp(id, Screen(reference)); });
    }
    void Tap(Engine::Vec2 reference, int id = 0) {
        Press(reference, id);
        Release(reference, id);
    }
    /// Presses at `from`, moves in `steps` frames to `to` and releases there.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 6, int id = 0) {
        Press(from, id);
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            Move({Engine::Lerp(from.x, to.x, t), Engine::Lerp(from.y, to.y, t)}, id);
        }
        Release(to, id);
    }

    // The widget system goes first and leaves the scene, so widgets torn down with it find none.
    Engine::Input input;
    Engine::Scene scene;
    Engine::UiSystem ui{scene};
};

}  // namespace EngineTest
