#include "app/GameApp.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/LoadingController.h"
#include "core/SceneSetup.h"
#include "engine/Log.h"
#include "time/RuntimeTimerController.h"

namespace Mirewick {

namespace {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// Set by SIGINT/SIGTERM; the loop ends cleanly at the next frame.
volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }

}  // namespace

GameApp::GameApp(Engine::Settings settings) : _settings(std::move(settings)), _scene(std::make_unique<Engine::Scene>()) {
    BuildScene();
}

GameApp::~GameApp() = default;

void GameApp::BuildScene() {
    Engine::Scene& scene = *_scene;
    Engine::SceneBuildScope build(scene);

    // Start-up is added first so its creation step (fresh event lists) precedes everyone else's.
    auto& root = scene.CreateObject("SceneSetup");
    _sceneSetup = &root.AddComponent<World::SceneSetup>();
    auto& managers = scene.CreateObject("Managers");

    auto& loadingUi = scene.CreateObject("UILoading");
    _loading = &managers.AddComponent<LoadingController>(&loadingUi);

    auto& timerObject = managers.CreateChild("RuntimeTimerController");
    _timer = &timerObject.AddComponent<World::RuntimeTimerController>(_settings.timeUrl);

    World::SceneSetup::References& refs = _sceneSetup->Refs();
    refs.timerControl = _timer;
}

bool GameApp::IsGameReady() const { return _sceneSetup && _sceneSetup->IsGameReady(); }

void GameApp::Quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

int GameApp::Run() { return RunHeadless(); }

int GameApp::RunHeadless() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
    auto next = Clock::now();
    long long framesAfterReady = -1;
    const long long framesToRun = _settings.seconds < 0 ? -1 : (long long)(_settings.seconds / FRAME_SECONDS + 0.5);
    const bool runForever = framesToRun < 0;

    while (!_quit && !g_stopRequested) {
        const bool ready = IsGameReady();
        if (ready && framesAfterReady < 0) {
            framesAfterReady = 0;
            Engine::Log::Info("game ready, start time " + _timer->CurrentTime_DateTime().ToIsoText());
        }
        if (ready && !runForever && framesAfterReady >= framesToRun) {
            break;
        }
        // Until the game is ready, real time matters (the server and its retry interval); after
        // that, a timed run goes as fast as it can unless asked to keep pace.
        if (!ready || _settings.realtime || runForever) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
        _scene->Step(FRAME_SECONDS);
        if (framesAfterReady >= 0) {
            ++framesAfterReady;
        }
    }
    std::printf("%s\n", SummaryJson().c_str());
    std::fflush(stdout);
    return _exitCode;
}

std::string GameApp::SummaryJson() const {
    nlohmann::json j;
    j["runtimeSecond"] = _timer ? _timer->CurrentRuntime_Second() : 0;
    j["now"] = _timer && _timer->IsSetupReady() ? _timer->CurrentTime_DateTime().ToIsoText() : "";
    return j.dump();
}

}  // namespace Mirewick
