/*
 * Picks the kind of window for a run and implements the one that draws nothing. That window still
 * takes part in the full frame loop: it starts the input frame, hands out a fixed time step and
 * passes the scene through the usual rendering call with a null renderer. Real-time pacing changes
 * only how long a frame waits, not the step the scene receives.
 */
#include "engine/AppWindow.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/AppFolders.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/sdl/SdlAppWindow.h"

namespace Engine {

void AppWindow::FitCameras(Scene& scene) const {
    const Vec2Int size = ScreenSize();
    // A surface without area leaves the cameras with the viewports they had.
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    std::vector<Camera2D*> cameras;
    for (const auto& root : scene.Roots()) {
        root->GetComponentsInChildren<Camera2D>(cameras, true);
    }
    for (Camera2D* c : cameras) {
        c->SetPixelViewport({0.0f, 0.0f, float(size.x), float(size.y)});
    }
}

std::unique_ptr<AppWindow> AppWindow::Create(const Settings& settings, bool headless, std::string& error,
                                             bool drawsPictures) {
    const Vec2Int size{settings.windowWidth, settings.windowHeight};
    if (size.x <= 0 || size.y <= 0) {
        error = "The window size must be positive";
        return nullptr;
    }
    // Decided before the asset lookup, since a window that draws nothing needs no assets.
    if (headless && settings.screenshot.empty() && !drawsPictures) {
        return std::make_unique<NullAppWindow>(size, settings.realtime);
    }
    const std::string assets = AppFolders::ShippedDir("assets", settings.assetsDir);
    if (headless) {
        return SdlOffscreenWindow::Create(size, assets, error);
    }
    return SdlAppWindow::Create(size, assets, error);
}

// --- Headless ---

namespace {
double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

NullAppWindow::NullAppWindow(Vec2Int screenSize, bool realtime)
    : _screenSize(screenSize), _realtime(realtime) {}

bool NullAppWindow::PumpEvents(Input& input) {
    input.BeginFrame();
    return !input.QuitRequested();
}

float NullAppWindow::NextFrameDelta() {
    if (_realtime) {
        const double now = MonotonicSeconds();
        if (_nextFrameAt < 0.0 || now - _nextFrameAt > MAX_FRAME_DELTA) {
            _nextFrameAt = now;  // first frame, or far behind: do not try to catch up
        } else if (now < _nextFrameAt) {
            std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrameAt - now));
        }
        // Steps from the planned moment, not from now, so oversleeping does not add up. With a
        // frame planned at 10.000 s the next is due at 10.0167: a call at 10.005 sleeps about 12
        // ms, while one at 10.030 returns at once and plans 10.0333.
        _nextFrameAt += HEADLESS_FRAME_DELTA;
    }
    return HEADLESS_FRAME_DELTA;
}

void NullAppWindow::Present(Scene& scene) {
    RenderScene(scene, _renderer, _screenSize);
}

bool NullAppWindow::Screenshot(Scene&, const std::string& path) {
    Log::Error("Cannot take a screenshot without drawing: " + path);
    return false;
}

}  // namespace Engine
