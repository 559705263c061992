/*
 * Puts the game's scenes on an SDL window or into a picture in memory, and feeds window events to
 * Input. Each Create builds its SDL objects in order of dependence and the destructors take them
 * down in reverse, which also cleans up after a Create that fails halfway. In the real window,
 * PumpEvents brings text input and the translator's sizes up to date while it reads events, and
 * Present draws, shows the frame and then waits if nothing else limits the rate. Both windows draw
 * through RenderScene.
 */
#include "engine/sdl/SdlAppWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace Engine {

namespace {
// IMG_Init returns a set of format flags, so the PNG bit is tested by itself. A failure is only
// logged, and the window still opens.
void InitImages() {
    // PNG support is only needed for screenshots and PNG art; SVG needs no start-up.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Warning(std::string("PNG support unavailable: ") + IMG_GetError());
    }
}
}  // namespace

bool DisplayLacksGpu(const std::string& videoDriver, const std::string& devDir) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Under any other video driver the device folder says nothing useful here, so the answer is no
    // without looking.
    if (videoDriver != "x11" && videoDriver != "wayland") {
        return false;
    }
    namespace fs = std::filesystem;
    // The error_code overloads keep a missing or unreadable folder from throwing. When "dri" does
    // not exist, ec is set, the loop body never runs and the display counts as having no GPU.
    std::error_code ec;
    if (fs::exists(fs::path(devDir) / "nvidiactl", ec)) {
        return false;
    }
    for (fs::directory_iterator it(fs::path(devDir) / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with("renderD")) {
            return false;
        }
    }
    return true;
#else
    (void)videoDriver;
    (void)devDir;
    return false;
#endif
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // The surface has the same pixel format as the read below asks for, so the pixels land in it
    // without another conversion.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // From here on a failure only clears ok, so that every path reaches SDL_FreeSurface.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        Log::Error("Cannot write screenshot " + path + ": " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

// --- Window ---

std::unique_ptr<SdlAppWindow> SdlAppWindow::Create(Vec2Int size, const std::string& assetsDir,
                                                   std::string& error) {
    // Keeps SDL from making touch events out of the mouse, which would report one press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering for scaled textures; SDL applies this hint to textures created after it is
    // set.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Makes Android's back button arrive as the key SDLK_AC_BACK, which the translator turns into
    // a back press, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("No display to open the game window on (") + SDL_GetError() +
                "). Run with --headless, or start it under xvfb-run.";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see
    // is an error unless someone chose such a driver on purpose.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if ((driverName == "offscreen" || driverName == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        // No SdlAppWindow exists yet whose destructor would close the subsystem, so it is closed
        // by hand here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "No display to open the game window on. Run with --headless, or start it under xvfb-run.";
        return nullptr;
    }
    if (DisplayLacksGpu(driverName)) {
        // Normal priority: an SDL_RENDER_DRIVER in the environment still decides. Without the
        // framebuffer hint SDL would build the window's surface through OpenGL all the same.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    std::unique_ptr<SdlAppWindow> w(new SdlAppWindow());
    w->_window = SDL_CreateWindow("Mirewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) {
        error = std::string("Cannot open the game window: ") + SDL_GetError();
        return nullptr;  // the destructor closes the video subsystem
    }
    w->_sdlRenderer =
        SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->_sdlRenderer) {
        Log::Warning(std::string("No hardware renderer (") + SDL_GetError() + "), drawing in software");
        w->_sdlRenderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->_sdlRenderer) {
        error = std::string("Cannot draw into the game window: ") + SDL_GetError();
        return nullptr;
    }
    InitImages();
    w->_renderer = std::make_unique<SdlRenderer>(w->_sdlRenderer, assetsDir);
    w->UpdateSizes();
    // The software renderer claims vsync but presents at once.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->_sdlRenderer, &info) == 0) {
        const bool software = info.name && std::string_view(info.name) == "software";
        // The name is checked as well as the flag, because the flag alone would leave a software
        // renderer unpaced. If the query fails, _paced stays false and Present does not wait.
        w->_paced = software || !(info.flags & SDL_RENDERER_PRESENTVSYNC);
    }
    // Desktop SDL starts with text input on; it stays off until a text field has focus, so
    // keys on the map type nothing and no input method window pops up.
    SDL_StopTextInput();
    Log::Debug("Window open: " + w->Describe());
    return w;
}

SdlAppWindow::~SdlAppWindow() {
    // The drawing wrapper was built on _sdlRenderer, and that in turn on _window, so they go in
    // this order. The null checks serve a Create that gave up before making them.
    _renderer.reset();
    if (_sdlRenderer) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlAppWindow::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    // The two sizes differ on a high-density display: at a scale of 2, an 800 by 600 window has a
    // drawable of 1600 by 1200. Create calls this only once _renderer exists, since ScreenSize
    // gives an empty size without it.
    const Vec2Int drawable = ScreenSize();
    _translator.SetSizes({ww, wh}, drawable);
}

Vec2Int SdlAppWindow::ScreenSize() const {
    return _renderer ? _renderer->OutputSize() : Vec2Int{};
}

std::string SdlAppWindow::Describe() const {
    // Zeroed first, so a failed query leaves a null name and no flags, and the text says
    // "unknown".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdlRenderer, &info);
    const Vec2Int size = ScreenSize();
    std::string s = std::string(info.name ? info.name : "unknown") + " renderer, " + std::to_string(size.x) +
                    "x" + std::to_string(size.y);
    if (_paced) {
        s += ", paced to 60 fps";
    } else if (info.flags & SDL_RENDERER_PRESENTVSYNC) {
        s += ", vsync";
    }
    return s;
}

bool SdlAppWindow::PumpEvents(Input& input) {
    input.BeginFrame();
    // SDL is told only when the wish changes. A text field that gains focus later in the frame
    // gets its text input at the next pump.
    if (input.TextInputWanted() != _textInputOn) {
        _textInputOn = input.TextInputWanted();
        if (_textInputOn) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Done before the remaining events are read, so that mouse positions queued behind the
            // resize are converted with the new sizes.
            UpdateSizes();
        }
        _translator.Handle(e, input);
    }
    return !input.QuitRequested();
}

float SdlAppWindow::NextFrameDelta() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t last = std::exchange(_lastCounter, now);
    // Zero marks the first call, which has no earlier reading to measure from, so a fixed step
    // stands in.
    if (last == 0) {
        return HEADLESS_FRAME_DELTA;
    }
    const double seconds = double(now - last) / double(SDL_GetPerformanceFrequency());
    // The cap turns a long stall into one step of MAX_FRAME_DELTA instead of a huge jump.
    return float(std::min(seconds, double(MAX_FRAME_DELTA)));
}

void SdlAppWindow::Present(Scene& scene) {
    RenderScene(scene, *_renderer, ScreenSize());
    SDL_RenderPresent(_sdlRenderer);
    if (!_paced) {
        return;
    }
    // No vsync: wait out the rest of a 60th of a second, as the display would have.
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = frequency / 60;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The counters are unsigned, so this test also keeps the subtraction from wrapping when the
    // moment has passed.
    if (_nextPresent > now) {
        // Counts become whole milliseconds, rounded down: with 1,000,000,000 counts a second,
        // 5,400,000 counts left give a delay of 5 ms.
        SDL_Delay(Uint32((_nextPresent - now) * 1000 / frequency));
    }
    // Read again because the delay may run long. With a frame of 16 counts and _nextPresent at
    // 100, an after of 101 gives 116 and keeps the beat, while an after of 120 is already past 116
    // and gives 136.
    const std::uint64_t after = SDL_GetPerformanceCounter();
    // A steady beat; a slow frame starts it again instead of being caught up on.
    _nextPresent = _nextPresent + frame > after ? _nextPresent + frame : after + frame;
}

bool SdlAppWindow::Screenshot(Scene& scene, const std::string& path) {
    RenderScene(scene, *_renderer, ScreenSize());
    // The pixels have to be read before the present, after which SDL no longer guarantees what the
    // back buffer holds.
    const bool ok = SaveRendererPng(_sdlRenderer, path);
    SDL_RenderPresent(_sdlRenderer);
    return ok;
}

// --- Offscreen ---

std::unique_ptr<SdlOffscreenWindow> SdlOffscreenWindow::Create(Vec2Int size, const std::string& assetsDir,
                                                               std::string& error) {
    // No video subsystem is started, since a software renderer on a surface needs no display.
    std::unique_ptr<SdlOffscreenWindow> w(new SdlOffscreenWindow());
    w->_size = size;
    // The software renderer's own pixel order: it blends fastest into it.
    w->_surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!w->_surface) {
        error = std::string("Cannot make an offscreen picture: ") + SDL_GetError();
        return nullptr;
    }
    w->_sdlRenderer = SDL_CreateSoftwareRenderer(w->_surface);
    if (!w->_sdlRenderer) {
        error = std::string("Cannot draw offscreen: ") + SDL_GetError();
        return nullptr;
    }
    InitImages();
    w->_renderer = std::make_unique<SdlRenderer>(w->_sdlRenderer, assetsDir);
    return w;
}

SdlOffscreenWindow::~SdlOffscreenWindow() {
    // The surface goes last, because the renderer draws straight into its pixels.
    _renderer.reset();
    if (_sdlRenderer) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
}

bool SdlOffscreenWindow::PumpEvents(Input& input) {
    input.BeginFrame();
    return !input.QuitRequested();
}

void SdlOffscreenWindow::Present(Scene& scene) {
    RenderScene(scene, *_renderer, _size);
}

bool SdlOffscreenWindow::Screenshot(Scene& scene, const std::string& path) {
    RenderScene(scene, *_renderer, _size);
    SDL_RenderPresent(_sdlRenderer);  // a software renderer finishes its drawing here
    // The surface already holds the finished picture, so it is saved directly without reading back
    // through the renderer.
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        Log::Error("Cannot write screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
