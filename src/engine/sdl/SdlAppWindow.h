#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/AppWindow.h"
#include "engine/sdl/SdlInputTranslator.h"
#include "engine/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

/// The game's SDL window (see `AppWindow` for how the main loop uses it).
///
/// The window is resizable and high-density aware: everything is drawn at the drawable size,
/// and input positions are given in the same pixels. The system's text input (and a phone's
/// keyboard) is on only while `Input::TextInputWanted()` says a text field has focus.
///
/// On a display with no GPU behind it (Xvfb, a VNC desktop, a container) OpenGL would be drawn by
/// the CPU through a shader compiler; SDL's own software renderer draws the game's unscaled
/// copies faster and saves the ~90 MB that compiler and its caches hold. Without vsync, frames are
/// paced to 60 per second so an idle town does not spin a core. SDL_RENDER_DRIVER still wins.
class SdlAppWindow : public AppWindow {
public:
    /// Opens the window; null with the reason in `error` (no display, no renderer).
    static std::unique_ptr<SdlAppWindow> Create(Vec2Int size, const std::string& assetsDir,
                                                std::string& error);
    ~SdlAppWindow() override;

    bool PumpEvents(Input& input) override;
    float NextFrameDelta() override;
    void Present(Scene& scene) override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    Vec2Int ScreenSize() const override;
    Renderer& GetRenderer() override { return *_renderer; }
    SdlRenderer& GetSdlRenderer() { return *_renderer; }
    SDL_Window* NativeWindow() const { return _window; }
    std::string Describe() const override;

private:
    SdlAppWindow() = default;
    void UpdateSizes();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    SdlInputTranslator _translator;
    std::uint64_t _lastCounter = 0;
    std::uint64_t _nextPresent = 0;  // performance counter; used when there is no vsync
    bool _paced = false;
    bool _textInputOn = false;
};

/// Whether OpenGL through SDL's video driver `videoDriver` would run on the CPU: a Linux desktop
/// (X11 or Wayland) whose device folder `devDir` has no GPU in it (no DRM render node, no NVIDIA
/// control device). Elsewhere (phones, other systems) the answer is no.
bool DisplayLacksGpu(const std::string& videoDriver, const std::string& devDir = "/dev");

/// A window without a screen: a software renderer drawing into a memory surface of a fixed
/// size. Headless runs that want a screenshot use it; it reads no events.
class SdlOffscreenWindow : public AppWindow {
public:
    static std::unique_ptr<SdlOffscreenWindow> Create(Vec2Int size, const std::string& assetsDir,
                                                      std::string& error);
    ~SdlOffscreenWindow() override;

    bool PumpEvents(Input& input) override;
    float NextFrameDelta() override { return HEADLESS_FRAME_DELTA; }
    void Present(Scene& scene) override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    Vec2Int ScreenSize() const override { return _size; }
    Renderer& GetRenderer() override { return *_renderer; }
    SdlRenderer& GetSdlRenderer() { return *_renderer; }
    SDL_Surface* Surface() const { return _surface; }
    std::string Describe() const override { return "offscreen software"; }

private:
    SdlOffscreenWindow() = default;

    Vec2Int _size{};
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

/// Writes what an SDL renderer has drawn so far to a PNG file.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace Engine
