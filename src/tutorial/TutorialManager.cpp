/*
 * Guards and routes requests to play a tutorial. `Initialize` must run before requests raised on
 * the channel arrive here; direct calls of `TriggerTutorial` work without it. Each request first
 * passes the stored-as-done check, then goes to the first controller with a matching ID, which
 * decides how to start the stage.
 */
#include "tutorial/TutorialManager.h"

#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "tutorial/TutorialController.h"

namespace Mirewick {

void TutorialManager::Initialize() {
    _trigger = StaticEventsManager::TriggerTutorial.Subscribe(
        [this](const SO_ID* tutorialID, int stageIdx) { TriggerTutorial(tutorialID, stageIdx); });
}

void TutorialManager::TriggerTutorial(const SO_ID* tutorialID, int stageIdx) {
    // The hook may be unset; no tutorial then counts as stored, and the request goes on to the
    // controller.
    if (World::PlayerDataEvents::IsTutorialSaved && World::PlayerDataEvents::IsTutorialSaved(tutorialID)) {
        return;
    }
    if (TutorialController* controller = GetTutorialController(tutorialID)) {
        controller->TriggerTutorial(stageIdx);
    }
}

TutorialController* TutorialManager::FindTutorialController(const SO_ID* tutorialID) const {
    for (TutorialController* controller : _tutorials) {
        if (controller && controller->TutorialID() && controller->TutorialID()->CompareID(tutorialID)) {
            return controller;
        }
    }
    return nullptr;
}

TutorialController* TutorialManager::GetTutorialController(const SO_ID* tutorialID) const {
    if (TutorialController* controller = FindTutorialController(tutorialID)) {
        return controller;
    }
    Engine::Log::Error(std::string(MISSING_CONTROLLER_MESSAGE) + (tutorialID ? tutorialID->ID : "null"));
    return nullptr;
}

}  // namespace Mirewick
