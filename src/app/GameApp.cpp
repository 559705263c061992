#include "app/GameApp.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/AdsAssembly.h"
#include "ads/WatchingAdsPrompt.h"
#include "app/ContentCheck.h"
#include "app/EconomySummary.h"
#include "app/GameContent.h"
#include "app/GoalsSummary.h"
#include "buildings/BuildingsAssembly.h"
#include "core/AssemblyContext.h"
#include "core/BackKeyStack.h"
#include "core/CoreAssembly.h"
#include "core/SceneSetup.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/AppWindow.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/ScriptRunner.h"
#include "engine/WorkerPool.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/SdlUiPainter.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiSystem.h"
#include "frogs/FrogsAssembly.h"
#include "guests/GuestsAssembly.h"
#include "milestones/MilestonesAssembly.h"
#include "persistence/PersistenceAssembly.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/PlayerDecorationData.h"
#include "persistence/PlayerPondData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticJsonPrefs.h"
#include "persistence/StaticPlayerBackpack.h"
#include "ponds/MapPond.h"
#include "ponds/PondsAssembly.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/RewardsAssembly.h"
#include "shop/ShopAssembly.h"
#include "time/RuntimeTimerController.h"
#include "time/TimeAssembly.h"
#include "tutorial/TutorialAssembly.h"
#include "ui/SettingManager.h"
#include "ui/UiAssembly.h"
#include "ui/WarningPrompt.h"
#include "world/WorldAssembly.h"

namespace Mirewick {

namespace {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// Set by SIGINT/SIGTERM; the loop ends cleanly at the next frame.
volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

}  // namespace

GameApp::GameApp(Engine::Settings settings) : _settings(std::move(settings)) {}

// The members' declaration order is their teardown order (see the header).
GameApp::~GameApp() = default;

bool GameApp::Start() {
    ContentErrors errors;
    _content =
        GameContent::Load(ContentCheck::ContentDir(_settings), ContentCheck::AssetsDir(_settings), errors);
    if (!_content) {
        Engine::Log::Error("The game's content cannot be loaded:\n" + errors.Report());
        return false;
    }
    // A catalogue that cannot be read is said once in the log and the game plays in English.
    _translation = std::make_unique<Engine::Translation::Scope>(
        Engine::Translation::Load(_settings.language, ContentCheck::LocaleDir(_settings),
                                  [](const char* name) { return std::getenv(name); }));

    // The script is read first: a headless run whose script takes pictures draws offscreen.
    if (!_settings.script.empty()) {
        _script = std::make_unique<Engine::ScriptRunner>();
        if (auto scriptError = _script->Load(_settings.script)) {
            Engine::Log::Error(*scriptError);
            return false;
        }
    }

    std::string error;
    _window = Engine::AppWindow::Create(_settings, _settings.headless, error,
                                        _script && _script->TakesScreenshots());
    if (!_window) {
        Engine::Log::Error(error);
        return false;
    }

    _scene = std::make_unique<Engine::Scene>();
    _backKeys = std::make_unique<BackKeyStack>();
    _scene->SetService<BackKeyStack>(_backKeys.get());
    _ui = std::make_unique<Engine::UiSystem>(*_scene);
    _scene->SetService<Engine::Input>(&_input);
    _scene->SetService<Engine::Renderer>(&_window->GetRenderer());
    _scene->SetService<Engine::UiSystem>(_ui.get());
    _mainThread = std::make_unique<Engine::MainThreadQueue>();
    _workers = std::make_unique<Engine::WorkerPool>(
        *_mainThread,
        _settings.workerThreads < 0 ? Engine::WorkerPool::DefaultThreadCount() : _settings.workerThreads);
    _scene->SetService<Engine::MainThreadQueue>(_mainThread.get());
    _scene->SetService<Engine::WorkerPool>(_workers.get());
    const Engine::Vec2Int screen = _window->ScreenSize();
    _ui->SetScreenSize({float(screen.x), float(screen.y)});

    if (auto* sdl = dynamic_cast<Engine::SdlRenderer*>(&_window->GetRenderer())) {
        std::string fontError;
        auto files = Engine::UiFontFiles::Locate(fontError);
        if (!files) {
            Engine::Log::Error(fontError);
            return false;
        }
        auto ttf = Engine::TtfTextEngine::Create(*files, fontError);
        if (!ttf) {
            Engine::Log::Error(fontError);
            return false;
        }
        _painter = std::make_unique<Engine::SdlUiPainter>(*sdl, ttf.get());
        _ui->SetTextEngine(ttf.get());
        _textEngine = std::move(ttf);
    } else {
        _painter = std::make_unique<Engine::RendererPainter>(_window->GetRenderer());
    }
    _uiDraw = _ui->AttachTo(_window->GetRenderer(), *_painter);

    if (_script) {
        // A run that draws nothing has no handler: its script's pictures stop it with a reason.
        Engine::AppWindow* shots = _window.get();
        if (!dynamic_cast<Engine::NullAppWindow*>(shots)) {
            _script->SetScreenshotHandler(
                [this, shots](const std::string& path) { return shots->Screenshot(*_scene, path); });
        }
    }

    // Sound: synthesised clips, silent when there is no device (headless runs, CI). The audio
    // manager plays them.
    _audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSystem::OpenDevice(!_settings.headless));
    Engine::AudioSynth::AddAll(_audio->Clips());
    _scene->SetService<Engine::AudioSystem>(_audio.get());

    StaticJsonPrefs::Configure(_settings.dataDir, _settings.cipherPassword);
    // A mistake in how the scene is put together stops the game before its first frame.
    try {
        BuildScene();
        _sceneSetup = &_assembled.Require<World::SceneSetup>();
        _timer = &_assembled.Require<World::RuntimeTimerController>();
        _playerData = &_assembled.Require<PlayerDataManager>();
        _dailyRewards = _assembled.Find<DailyRewardManager>();
        _watchingAds = _assembled.Find<WatchingAdsPrompt>();
        _settingManager = _assembled.Find<SettingManager>();
    } catch (const std::logic_error& e) {
        Engine::Log::Error(std::string("The game's scene cannot be assembled: ") + e.what());
        return false;
    }
    if (!_startup.Refusals().empty()) {
        Engine::Log::Error("The game's start-up order is inconsistent: " + _startup.Refusals().front());
        return false;
    }
    if (StaticJsonPrefs::LoadRefusal()) {
        return false;  // no file of the save can be read (the store said why): play on none of them
    }
    if (_script) {
        _script->SetRaiseHandler([this](const std::string& name) -> std::optional<std::string> {
            auto it = _raisablePrompts.find(name);
            if (it == _raisablePrompts.end()) {
                std::string known;
                for (const auto& [prompt, raise] : _raisablePrompts) {
                    known += (known.empty() ? "" : ", ") + prompt;
                }
                return "the game raises no prompt of that name (it raises: " + known + ")";
            }
            it->second();
            return std::nullopt;
        });
    }
    _window->FitCameras(*_scene);
    Engine::AppWindow* window = _window.get();
    Engine::Scene* scene = _scene.get();
    _scene->SetDrawHook([window, scene] { window->Present(*scene); });
    return true;
}

void GameApp::BuildScene() {
    Engine::SceneBuildScope build(*_scene);
    AssemblyContext ctx(*_scene, _assembled, *_content, _settings, _sounds, _startup,
                        [this](int exitCode) { Quit(exitCode); });

    // Each subsystem adds its own managers and views. The order is that of the scene's objects,
    // of their creation steps and of the interface layers with the same sort order; start-up
    // goes first so that its creation steps (the save store read, fresh event lists) precede
    // every other component's.
    CoreAssembly::BuildStartUp(ctx);
    PersistenceAssembly::BuildSaveStore(ctx);
    BuildingsAssembly::BuildSaveRecords(ctx);
    RewardsAssembly::BuildLifetimeEvents(ctx);
    TimeAssembly::Build(ctx);
    WorldAssembly::BuildTown(ctx);
    PondsAssembly::BuildWater(ctx);
    FrogsAssembly::BuildFrogs(ctx);
    WorldAssembly::BuildBuilder(ctx);
    PondsAssembly::BuildPondBuilding(ctx);
    PersistenceAssembly::BuildPlayerData(ctx);
    // The interface: the main interface, the panels it opens, the prompts over them.
    UiAssembly::BuildMainInterface(ctx);
    WorldAssembly::BuildStartView(ctx);
    ShopAssembly::BuildShop(ctx);
    GuestsAssembly::BuildGuests(ctx);
    MilestonesAssembly::BuildMilestones(ctx);
    PersistenceAssembly::BuildBackpack(ctx);
    RewardsAssembly::BuildDailyReward(ctx);
    UiAssembly::BuildAudioAndSettings(ctx);
    PondsAssembly::BuildLandscapingPanel(ctx);
    UiAssembly::BuildNamingAndWarning(ctx);
    ShopAssembly::BuildSkipTimePrompt(ctx);
    AdsAssembly::BuildRewardedAds(ctx);
    WorldAssembly::BuildConstructionPanel(ctx);
    BuildingsAssembly::BuildObjectInfoPanel(ctx);
    WorldAssembly::BuildExpandMapPrompt(ctx);
    CoreAssembly::BuildPrompts(ctx);
    PersistenceAssembly::BuildSaveProblemPrompt(ctx);
    UiAssembly::BuildEffects(ctx);
    TutorialAssembly::BuildDialogue(ctx);
    TutorialAssembly::BuildTutorials(ctx);
    // The panels and prompts the assemblies named close on the back key.
    CoreAssembly::JoinBackKey(ctx);
    _raisablePrompts = ctx.TakeRaisablePrompts();
}

bool GameApp::IsGameReady() const {
    return _sceneSetup && _sceneSetup->IsGameReady();
}

void GameApp::Quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

int GameApp::Run() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
    auto next = Clock::now();
    // Game seconds run since game-ready; negative until then.
    double secondsAfterReady = -1.0;
    const bool runForever = _settings.seconds < 0;

    while (!_quit && !g_stopRequested) {
        if (!_window->PumpEvents(_input)) {
            break;
        }
        const bool ready = IsGameReady();
        if (ready && secondsAfterReady < 0) {
            secondsAfterReady = 0;
            Engine::Log::Info("game ready, start time " + _timer->CurrentTime_DateTime().ToIsoText());
        }
        // Half a frame of slack keeps float sums of 1/60 from running one frame long.
        if (ready && !runForever && secondsAfterReady >= _settings.seconds - FRAME_SECONDS / 2) {
            break;
        }
        float dt = FRAME_SECONDS;
        if (!_settings.headless) {
            dt = _window->NextFrameDelta();
        } else if (!ready || _settings.realtime || (runForever && !_script)) {
            // Until the game is ready, real time matters (the server and its retry interval);
            // after that, a timed run goes as fast as it can unless asked to keep pace.
            next += frame;
            std::this_thread::sleep_until(next);
        }
        const Engine::Vec2Int screen = _window->ScreenSize();
        _ui->SetScreenSize({float(screen.x), float(screen.y)});
        // A script plays the player's part once the town is on screen.
        if (_script && ready) {
            _script->Step(*_scene, dt);
            if (_script->Finished()) {
                if (_script->ExitCode() != Engine::ScriptRunner::EXIT_OK) {
                    Engine::Log::Error(_script->Message());
                } else {
                    Engine::Log::Info(_script->Message());
                }
                Quit(_script->ExitCode());
            }
        }
        _ui->ProcessInput(_input);
        _scene->Step(dt);
        _audio->Update(dt);
        if (secondsAfterReady >= 0) {
            secondsAfterReady += dt;
        }
    }
    if (!_settings.screenshot.empty()) {
        _window->Screenshot(*_scene, _settings.screenshot);
    }
    // A save requested in the last second would otherwise be lost with the run, and one in
    // flight would be cut off.
    if (!StaticJsonPrefs::FinishSaving()) {
        std::fprintf(stderr,
                     "mirewick: the last save failed (%s): changes since the last saved town are lost\n",
                     StaticJsonPrefs::LastSaveReason().c_str());
        _exitCode = _exitCode != 0 ? _exitCode : EXIT_SAVE_FAILED;
    }
    std::printf("%s\n", SummaryJson().c_str());
    std::fflush(stdout);
    return _exitCode;
}

std::string GameApp::SummaryJson() const {
    nlohmann::json j;
    j["runtimeSecond"] = _timer ? _timer->CurrentRuntime_Second() : 0;
    const bool timeKnown = _timer && _timer->IsSetupReady();
    j["now"] = timeKnown ? _timer->CurrentTime_DateTime().ToIsoText() : "";
    j["pebbles"] = PlayerWallet::PlayerPebbles();
    j["shinyPebbles"] = PlayerWallet::PlayerShinyPebbles();

    int buildings = 0, sites = 0, decorations = 0, ponds = 0, pondTiles = 0, pondFrogs = 0;
    std::string townName;
    if (const PlayerWorldData* world = _playerData ? _playerData->WorldData() : nullptr) {
        townName = world->PlayerTownName;
        const std::int64_t now = timeKnown ? _timer->CurrentTime_DateTime().Ticks() : 0;
        for (const auto& b : world->AllBuildings) {
            if (!b->IsDeleted) {
                (b->FinishConstructionDate <= now ? buildings : sites) += 1;
            }
        }
        for (const auto& d : world->AllDecorations) {
            decorations += d->IsDeleted ? 0 : 1;
        }
    }
    // The ponds standing on the map, not merely saved: a record the content cannot show is none.
    if (_playerData) {
        for (const World::MapPond* pond : _playerData->RuntimePonds()) {
            if (pond && pond->GetPondSize() > 0) {
                ++ponds;
                pondTiles += pond->GetPondSize();
                pondFrogs += pond->FrogSpawnedCount();
            }
        }
    }
    j["townName"] = townName;
    j["buildings"] = buildings;
    j["constructionSites"] = sites;
    j["decorations"] = decorations;
    j["ponds"] = ponds;
    j["pondTiles"] = pondTiles;
    j["pondFrogs"] = pondFrogs;
    j["frogs"] = StaticFrogManager::GetFrogPopulation ? StaticFrogManager::GetFrogPopulation() : 0;
    nlohmann::json backpack = nlohmann::json::object();
    if (World::StaticPlayerBackpack::GetPlayerItemsInBackpack) {
        for (const auto& line : World::StaticPlayerBackpack::GetPlayerItemsInBackpack()) {
            if (line.ItemData) {
                backpack[line.ItemData->Item_ID] = line.Amount;
            }
        }
    }
    j["backpack"] = backpack;
    EconomySummary::Add(j, _playerData);
    // The tutorials the player has finished, in their authored order.
    nlohmann::json tutorialsDone = nlohmann::json::array();
    if (_playerData) {
        for (const TutorialSaveData& tutorial : _playerData->TutorialData().TutorialSaves()) {
            if (tutorial.IsSaved && tutorial.TutorialID) {
                tutorialsDone.push_back(tutorial.TutorialID->ID);
            }
        }
    }
    j["tutorialsDone"] = tutorialsDone;
    GoalsSummary::Add(j, _assembled);
    j["warningDontShowToday"] =
        StaticJsonPrefs::GetInt(WarningPrompt::Save_Dont_Show_Data_Key) == WarningPrompt::TRUE_VALUE_INT;
    if (_settingManager) {
        // The volumes as kept, to a thousandth: the slider's float reads 0.25, not 0.2500001.
        const auto kept = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
        j["bgmVolume"] = kept(_settingManager->Settings().BgmVolume);
        j["sfxVolume"] = kept(_settingManager->Settings().SfxVolume);
    }
    if (_dailyRewards && _dailyRewards->IsSetupDone()) {
        j["dailyRewardCounter"] = _dailyRewards->Data().dailyRewardCounter;
        j["dailyRewardOpen"] = _dailyRewards->IsRewardOpen();
    }
    // The pause after a watched ad, while another cannot be watched.
    j["adPauseSecondsLeft"] = _watchingAds ? _watchingAds->CooldownSecondsLeft() : 0;
    return j.dump();
}

}  // namespace Mirewick
