/*
 * Builds a running game in its own temporary folder, with a local time server and, for the saved
 * towns, a written save, then lets a benchmark step it frame by frame. The constructor stops at
 * the first step that fails and leaves the reason in `_error`. A caller has to find that text
 * empty before stepping, because the scene access and `Frame` use `_app` without testing it.
 */
#include "HeadlessGame.h"

#include <chrono>
#include <filesystem>

#include "LargeTownSave.h"
#include "app/GameApp.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/ui/UiSystem.h"

namespace MirewickBench {

namespace {
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr float DEFAULT_HALF_SIDE = 18.0f;  // the authored 36 × 36 map
constexpr float LARGE_HALF_SIDE = 42.0f;    // 7 × 7 regions of 12 cells
}  // namespace

HeadlessGame::HeadlessGame(Town town, double secondsAway) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    // Port 0 is asked for and the returned number goes into `timeUrl` below; a negative one means
    // failure.
    const int port = _server.Start("127.0.0.1", 0);
    if (port < 0) {
        _error = "the time server could not start";
        return;
    }
    _folder = MakeTempFolder("mirewick-frame");
    Engine::Settings settings;
    settings.headless = true;
    settings.seconds = 0;
    settings.dataDir = _folder + "/data";
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);
    float half = DEFAULT_HALF_SIDE;
    if (town != Town::Default) {
        settings.contentDir = _folder + "/content";
        if (!WriteLargeMapContent(settings.contentDir, _error)) {
            return;
        }
        const bool written =
            town == Town::Large
                ? WriteLargeTown(settings.contentDir, settings.dataDir, _error)
                : WriteFacilityTown(settings.contentDir, settings.dataDir, secondsAway, _error);
        // The writer has already filled `_error`.
        if (!written) {
            return;
        }
        half = LARGE_HALF_SIDE;
    } else {
        settings.skipTutorial = true;
    }
    // Corner, then size: a half side of 42 gives {-42, -42, 84, 84}.
    _area = {-half, -half, 2.0f * half, 2.0f * half};
    const auto begin = std::chrono::steady_clock::now();
    _app = std::make_unique<Mirewick::GameApp>(settings);
    if (!_app->Start()) {
        _error = "the game could not start";
        return;
    }
    _app->Run();  // up to game-ready: no seconds are asked for after it
    _secondsToReady = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!_app->IsGameReady()) {
        _error = "the game did not get ready";
    }
}

HeadlessGame::~HeadlessGame() {
    // The game goes first, while the server and the folder it was given still exist.
    _app.reset();
    _server.Stop();
    if (!_folder.empty()) {
        // With an error code the removal reports failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
}

Engine::Scene& HeadlessGame::GetScene() {
    return _app->GetScene();
}

void HeadlessGame::Frame() {
    Engine::Scene& scene = _app->GetScene();
    Engine::Input* input = scene.Service<Engine::Input>();
    Engine::UiSystem* ui = scene.Service<Engine::UiSystem>();
    input->BeginFrame();
    ui->ProcessInput(*input);
    scene.Step(FRAME_SECONDS);
}

}  // namespace MirewickBench
