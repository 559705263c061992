#include "tutorial/FTUE_TutorialScenario.h"

#include <cmath>
#include <memory>

#include "buildings/IdleIncomeIndicator.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/VideoClip.h"
#include "ponds/MapPond.h"
#include "tutorial/TutorialCameraFocus.h"
#include "tutorial/TutorialController.h"
#include "world/MapBuilding.h"

namespace Mirewick {

using World::PlayerDataEvents;

void FTUE_TutorialScenario::Initialize() {
    _setFTUE = StaticEventsManager::SetFTUE.Subscribe([this] { SetFTUE(); });
}

void FTUE_TutorialScenario::OnDestroy() {
    _setFTUE.Leave();
    _flags.clear();
    _opening.Stop();
}

void FTUE_TutorialScenario::SetFTUE() {
    _flags.clear();
    _flags.push_back(OnBuildPondTutorialFinished.Subscribe([this] { buildPondTutorialFinished = true; }));
    _flags.push_back(
        OnBuildBuildingTutorialFinished.Subscribe([this] { buildBuildingTutorialFinished = true; }));
    _opening.Stop();
    _opening = StartRoutine(StartFTUE());
}

Engine::Routine FTUE_TutorialScenario::StartFTUE() {
    // 1. The intro, in silence.
    StaticEventsManager::SetAudioState.Invoke(false);
    if (_refs._ftueClip) {
        StaticEventsManager::PlayVideo.Invoke(_refs._ftueClip);
        // The clip's whole seconds, or less when the player skipped it; then the gap.
        const double wholeSeconds = std::floor(_refs._ftueClip->length);
        double watched = 0.0;
        // Named, not a temporary of the co_await: what it captures lives in the routine's frame.
        Engine::WaitUntil clipOver{[this, &watched, wholeSeconds] {
            watched += GetScene().Time().deltaTime;
            return watched >= wholeSeconds || (_refs.isClipPlaying && !_refs.isClipPlaying());
        }};
        co_await clipOver;
    }
    co_await Engine::WaitSeconds{CLIP_TO_DIALOGUE_GAP};

    // 2. The opening conversation.
    // Shared: the box may still call back after this routine was stopped.
    auto dialogueFinished = std::make_shared<bool>(false);
    StaticEventsManager::TriggerDialogue.Invoke(_refs._ftueDialogue,
                                                [dialogueFinished] { *dialogueFinished = true; });
    StaticEventsManager::ShowMainUIState.Invoke(false);
    Engine::WaitUntil dialogueOver{[dialogueFinished] { return *dialogueFinished; }};
    co_await dialogueOver;

    // 3. The first pond, through the interrupt queue.
    StaticEventsManager::ShowMainUIState.Invoke(false);
    Trigger(BUILD_POND_TUTORIAL_IDX);
    StaticEventsManager::SetAudioState.Invoke(true);
    co_await Engine::WaitUntil{[this] { return buildPondTutorialFinished; }};

    // 4. The first building.
    Trigger(BUILD_BUILDING_TUTORIAL_IDX);
    co_await Engine::WaitUntil{[this] { return buildBuildingTutorialFinished; }};

    // 5. The town's name: any name but none (a single space is a name).
    Trigger(NAMING_TOWN_TUTORIAL_IDX);
    co_await Engine::WaitWhile{[this] { return TownName().empty(); }};

    // 6. The greeting, by name.
    OverrideTutorialCallingTownName(TownName());
    Trigger(FINISH_FTUE_TUTORIAL_IDX);

    // 7. The first income, once the greeting has been heard and the frogs have paid a visit.
    TutorialController* tutorial = _refs._ftueTutorial;
    co_await Engine::WaitUntil{[this, tutorial] {
        const bool greeted =
            !tutorial || tutorial->IsFreeRoaming() || tutorial->CurrentStageIdx() != FINISH_FTUE_TUTORIAL_IDX;
        return greeted && HasTutorialIncome();
    }};
    Trigger(COLLECT_INCOME_TUTORIAL_IDX);
}

void FTUE_TutorialScenario::Trigger(int stageIdx) {
    StaticEventsManager::TriggerTutorial.Invoke(_refs._tutorialID, stageIdx);
}

std::string FTUE_TutorialScenario::TownName() const {
    return PlayerDataEvents::GetTownName ? PlayerDataEvents::GetTownName() : std::string();
}

World::MapBuilding* FTUE_TutorialScenario::TutorialBuilding() const {
    return PlayerDataEvents::GetPlayerBuildingByID
               ? PlayerDataEvents::GetPlayerBuildingByID(_refs._tutorialBuildingID)
               : nullptr;
}

bool FTUE_TutorialScenario::HasTutorialIncome() const {
    World::MapBuilding* building = TutorialBuilding();
    return building && building->IdleIncome() && building->IdleIncome()->IsShown();
}

void FTUE_TutorialScenario::ShowMainUI() {
    StaticEventsManager::ShowMainUIState.Invoke(true);
}

void FTUE_TutorialScenario::AdjustViewToPondTutorial() {
    if (_refs._sfxOnFistPondBuild) {
        StaticEventsManager::PlaySoundEffect.Invoke(_refs._sfxOnFistPondBuild);
    }
    World::MapPond* pond = PlayerDataEvents::GetPlayerPondByID
                               ? PlayerDataEvents::GetPlayerPondByID(_refs._tutorialPondID)
                               : nullptr;
    TutorialCameraFocus::MoveToObject(pond);
}

void FTUE_TutorialScenario::AdjustViewToBuildingTutorial() {
    World::MapBuilding* building = TutorialBuilding();
    if (building) {
        TutorialCameraFocus::MoveToObject(building);
    } else {
        Engine::Log::Warning("The opening tutorial's building is not in town");
    }
}

void FTUE_TutorialScenario::SetTownNameTutorial() {
    StaticEventsManager::NamingTown.Invoke();
}

void FTUE_TutorialScenario::CollectBuildingIncomeTutorial() {
    World::MapBuilding* building = TutorialBuilding();
    // Only a collection: a tap on a building with nothing to collect would open its panel.
    if (building && building->IdleIncome() && building->IdleIncome()->CollectIdleIncome()) {
        StaticEventsManager::OnBuildingIncome.Invoke(building);
    }
}

void FTUE_TutorialScenario::OpenWaitingFTUEPanel() {
    if (_refs._warningPrompt) {
        _refs._warningPrompt();
    }
    if (_refs._dailyReward) {
        _refs._dailyReward();
    }
}

void FTUE_TutorialScenario::OverrideTutorialCallingTownName(const std::string& townName) {
    TutorialPartData* part = _refs._ftueTutorial
                                 ? _refs._ftueTutorial->GetTutorialPartData(
                                       FINISH_FTUE_TUTORIAL_IDX, FINISH_FTUE_TUTORIAL_CALLING_TOWN_NAME_PART)
                                 : nullptr;
    if (!part) {
        Engine::Log::Error("The opening tutorial has no greeting to put the town's name in");
        return;
    }
    // The first name given is the one greeted: the greeting plays once per start.
    if (part->TutorialLabel.LabelValues.empty()) {
        part->TutorialLabel.LabelValues = {townName};
    }
}

}  // namespace Mirewick
