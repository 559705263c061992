#pragma once

#include <memory>
#include <string>

#include "core/AssemblyRegistry.h"
#include "core/SoundLookup.h"
#include "core/StartupSequence.h"
#include "engine/Channel.h"
#include "engine/Input.h"
#include "engine/Settings.h"

namespace Engine {
class AppWindow;
class ScriptRunner;
class AudioSystem;
class MainThreadQueue;
class Scene;
class UiSystem;
class UiPainter;
class UiTextEngine;
class WorkerPool;
}  // namespace Engine

namespace Mirewick::World {
class SceneSetup;
class RuntimeTimerController;
}  // namespace Mirewick::World

namespace Mirewick {

class ContentDatabase;
class DailyRewardManager;
class PlayerDataManager;

/// Opens the window and the engine's services, has every subsystem assemble its part of the one
/// game scene, and runs it, in a window or headless.
///
/// A headless run waits for the server time (frames paced to the wall clock so that retries keep
/// their real interval), completes start-up, then runs `--seconds` of game time in fixed frames
/// of 1/60 s as fast as the machine allows (`--realtime` paces them). At exit it prints a one-line
/// JSON summary of the game's state as the last line of standard output. Before that it waits for
/// the save in flight; when the last save failed, it says so on standard error and exits with
/// `EXIT_SAVE_FAILED`.
class GameApp {
public:
    /// Exit code of a run whose last save could not be written.
    static constexpr int EXIT_SAVE_FAILED = 3;

    explicit GameApp(Engine::Settings settings);
    ~GameApp();

    /// Loads content and opens the window; false (with the reason logged) when the game cannot
    /// start: broken content, no display.
    bool Start();
    /// Runs until the player quits, the script ends or the time is up; returns the exit code.
    int Run();

    /// The state summary printed at exit.
    std::string SummaryJson() const;

    Engine::Scene& GetScene() { return *_scene; }
    bool IsGameReady() const;
    /// Asks the loop to end after the current frame.
    void Quit(int exitCode = 0);

private:
    void BuildScene();

    Engine::Settings _settings;
    std::unique_ptr<ContentDatabase> _content;
    std::unique_ptr<Engine::AppWindow> _window;
    Engine::Input _input;
    std::unique_ptr<Engine::UiTextEngine> _textEngine;
    std::unique_ptr<Engine::UiPainter> _painter;
    std::unique_ptr<Engine::UiSystem> _ui;
    std::unique_ptr<Engine::AudioSystem> _audio;
    std::unique_ptr<Engine::MainThreadQueue> _mainThread;
    std::unique_ptr<Engine::WorkerPool> _workers;
    // What the assemblies registered and kept while building the scene; they outlive it.
    StartupSequence _startup;
    AssemblyRegistry _assembled;
    SoundLookup _sounds;
    std::unique_ptr<Engine::Scene> _scene;
    Engine::Subscription _uiDraw;
    std::unique_ptr<Engine::ScriptRunner> _script;

    Engine::Subscription _soundEffects;
    Engine::Subscription _music;
    World::SceneSetup* _sceneSetup = nullptr;
    World::RuntimeTimerController* _timer = nullptr;
    PlayerDataManager* _playerData = nullptr;
    DailyRewardManager* _dailyRewards = nullptr;
    bool _quit = false;
    int _exitCode = 0;
};

}  // namespace Mirewick
