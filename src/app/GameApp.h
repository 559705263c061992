#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/AssemblyRegistry.h"
#include "core/SoundLookup.h"
#include "core/StartupSequence.h"
#include "engine/Channel.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Translation.h"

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

class WatchingAdsPrompt;

namespace Mirewick::World {
class SceneSetup;
class RuntimeTimerController;
}  // namespace Mirewick::World

namespace Mirewick {

class BackKeyStack;
class ContentDatabase;
class DailyRewardManager;
class PlayerDataManager;
class SettingManager;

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

    // Members are destroyed in reverse order of declaration, and that order is the ownership:
    // whatever the scene's objects look up while they are torn down (content, sound IDs, what the
    // assemblies kept, the window's renderer, input, audio, the worker pool) is declared before
    // the scene and outlives it; whatever is built on the scene (the UI system, which holds it and
    // leaves its services on destruction, the drawing of the widgets, the input script) is
    // declared after it and goes first. The workers go after the scene, so they skip the work of
    // components already gone, and finish the rest on their copies before the queue of results
    // they hand back is dropped.
    Engine::Settings _settings;
    std::unique_ptr<ContentDatabase> _content;
    /// The player's language, which every text of the scene is looked up in.
    std::unique_ptr<Engine::Translation::Scope> _translation;
    // What the assemblies made besides the scene's objects: the sounds' IDs, the records and
    // views they handed one another, the start-up steps.
    SoundLookup _sounds;
    AssemblyRegistry _assembled;
    StartupSequence _startup;
    std::unique_ptr<Engine::AppWindow> _window;
    Engine::Input _input;
    std::unique_ptr<Engine::UiTextEngine> _textEngine;
    std::unique_ptr<Engine::UiPainter> _painter;
    std::unique_ptr<Engine::AudioSystem> _audio;
    std::unique_ptr<Engine::MainThreadQueue> _mainThread;
    std::unique_ptr<Engine::WorkerPool> _workers;
    /// What the back key closes; outlives the scene whose panels join it.
    std::unique_ptr<BackKeyStack> _backKeys;
    std::unique_ptr<Engine::Scene> _scene;
    std::unique_ptr<Engine::UiSystem> _ui;
    Engine::Subscription _uiDraw;
    std::unique_ptr<Engine::ScriptRunner> _script;

    /// The prompts an input script may raise (see `AssemblyContext::RaiseOnScript`).
    std::map<std::string, std::function<void()>> _raisablePrompts;

    World::SceneSetup* _sceneSetup = nullptr;
    World::RuntimeTimerController* _timer = nullptr;
    PlayerDataManager* _playerData = nullptr;
    DailyRewardManager* _dailyRewards = nullptr;
    WatchingAdsPrompt* _watchingAds = nullptr;
    SettingManager* _settingManager = nullptr;
    bool _quit = false;
    int _exitCode = 0;
};

}  // namespace Mirewick
