#pragma once

// The app's window onto the world: events in, frames out.
//
// The main loop uses it like this:
//
//     std::string error;
//     auto window = Engine::AppWindow::Create(settings, settings.headless, error);
//     if (!window) { Log::Error(error); return 1; }       // e.g. no display
//     Engine::Input input;
//     scene.SetService<Engine::Input>(&input);
//     scene.SetService<Engine::Renderer>(&window->GetRenderer());
//     scene.CreateObject("Physics").AddComponent<Engine::Physics2D>();  // taps query cells
//     ... build the scene (a Camera2D with the CameraController, the listener…) ...
//     window->FitCameras(scene);                      // cameras take the screen's pixel size
//     scene.SetDrawHook([&] { window->Present(scene); });  // drawn inside the frame, so
//                                                     // end-of-frame routines run after it
//     while (window->PumpEvents(input)) {             // false once quit was asked for
//         scene.Step(window->NextFrameDelta());
//     }
//     if (!settings.screenshot.empty()) window->Screenshot(scene, settings.screenshot);
//
// Kinds, chosen by `Create`:
//   - a desktop or phone window (SDL): resizable, high-density aware, hardware renderer with
//     vsync where there is one, software renderer otherwise (also under Xvfb);
//   - headless with a screenshot wanted (at exit or by a script): an offscreen software renderer of the
//   configured size,
//     so screenshots work without any display;
//   - headless otherwise: draws nothing (a `NullRenderer`) and reads no events; input comes
//     only from code (scripts, tests).

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace Engine {

class Input;
class Scene;
struct Settings;

/// See the top of this header.
class AppWindow {
public:
    /// Longest frame time handed to the scene; a longer gap (a stall, a debugger, the app in the
    /// background) counts as this much.
    static constexpr float MAX_FRAME_DELTA = 0.25f;
    /// Frame time of headless runs.
    static constexpr float HEADLESS_FRAME_DELTA = 1.0f / 60.0f;

    virtual ~AppWindow() = default;

    /// Opens the kind of window the settings ask for; null with a reason in `error` otherwise.
    /// `drawsPictures`: a headless run will take pictures besides `settings.screenshot` (an input
    /// script's `screenshot` lines), so it draws offscreen too.
    static std::unique_ptr<AppWindow> Create(const Settings& settings, bool headless, std::string& error,
                                             bool drawsPictures = false);

    /// Starts the input frame (`Input::BeginFrame`) and feeds it this frame's events. False once
    /// the app was asked to quit.
    virtual bool PumpEvents(Input& input) = 0;
    /// Seconds since the previous call, from a monotonic clock (fixed in headless runs), at
    /// most `MAX_FRAME_DELTA`; the first call gives one headless frame.
    virtual float NextFrameDelta() = 0;
    /// Draws the scene through its active camera and shows it.
    virtual void Present(Scene& scene) = 0;
    /// Draws the scene and writes the picture to a PNG file; false (and a logged reason) when
    /// there is nothing to draw with or the file cannot be written.
    virtual bool Screenshot(Scene& scene, const std::string& path) = 0;

    /// Pixel size of the drawing surface (the window's drawable size on high-density screens).
    virtual Vec2Int ScreenSize() const = 0;
    /// Gives every camera of the scene a viewport covering the whole screen.
    void FitCameras(Scene& scene) const;
    virtual Renderer& GetRenderer() = 0;
    /// "null", "offscreen software", or the SDL renderer's name.
    virtual std::string Describe() const = 0;
};

/// The headless window: nothing is drawn and no event is read.
class NullAppWindow : public AppWindow {
public:
    /// `realtime`: pace frames to the wall clock instead of running as fast as possible.
    NullAppWindow(Vec2Int screenSize, bool realtime);

    bool PumpEvents(Input& input) override;
    float NextFrameDelta() override;
    void Present(Scene& scene) override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    Vec2Int ScreenSize() const override { return _screenSize; }
    Renderer& GetRenderer() override { return _renderer; }
    NullRenderer& GetNullRenderer() { return _renderer; }
    std::string Describe() const override { return "null"; }

private:
    NullRenderer _renderer;
    Vec2Int _screenSize;
    bool _realtime;
    double _nextFrameAt = -1.0;
};

}  // namespace Engine
