#include "core/SceneSetup.h"

#include "core/ILoadingController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "time/RuntimeTimerController.h"

namespace Mirewick::World {

void SceneSetup::OnCreate() {
    StaticEventsManager::Initialize();
}

void SceneSetup::OnFirstFrame() { StartRoutine(StartUp()); }

Engine::Routine SceneSetup::StartUp() {
    if (auto* loading = StaticInterface::LoadingController) {
        loading->ShowingLoading();
    }

    _refs.timerControl->Initialize();
    RuntimeTimerController* timer = _refs.timerControl;
    co_await Engine::WaitUntil{[timer] { return timer->IsSetupReady(); }};

    // Moving objects changes where frogs may walk: rescan when edit mode ends.
    _editingModeRescan = StaticEventsManager::OnEditingModeStateChanged.Subscribe([](bool editing) {
        if (!editing) {
            StaticAStar::OnMapScan.Invoke();
        }
    });
    StaticAStar::OnMapScan.Invoke();

    co_await Engine::WaitEndOfFrame{};

    _gameReady = true;
    if (StaticEventsManager::OnGameReady.HasListeners()) {
        StaticEventsManager::OnGameReady.Invoke();
    }
    if (auto* loading = StaticInterface::LoadingController) {
        loading->CloseLoading();
    }
}

}  // namespace Mirewick::World
