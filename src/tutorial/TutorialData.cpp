#include "tutorial/TutorialData.h"

#include "core/SO_ID.h"
#include "tutorial/TutorialController.h"

namespace Mirewick {

void TutorialData::StartTutorial(TutorialController& controller) {
    tutorialController = &controller;
    currentPartIdx = 0;
    TriggerTutorialPart(0);
}

void TutorialData::TriggerTutorialPart(int idx) {
    if (tutorialController == nullptr || idx < 0 || idx >= int(tutorialParts.size())) {
        return;
    }
    SetTutorialPart(tutorialParts[std::size_t(idx)]);
}

void TutorialData::SetTutorialPart(TutorialPartData& partData) {
    using State = TutorialPartData::Trigger_Action_State;
    TutorialController& controller = *tutorialController;
    // After the authored actions, so that they run first; one slot, so a part played again
    // still moves the stage on once.
    partData.TutorialActions.AfterActions = [this] { OnPartTriggered(); };
    switch (partData.TriggerState) {
        case State::TriggerOnInput:
            controller.SetHighlightButton(partData.TutorialLabel, partData.HighlightButtonData,
                                          partData.TutorialActions);
            controller.SetBlocker(false);
            break;
        case State::TriggerDirrect:
            controller.CloseHighlightButton();
            controller.SetBlocker(false);
            controller.RunActions(partData.TutorialActions);
            break;
        case State::ClickAnyWhere:
            // Overwritten in place: the part keeps its full-screen highlight afterwards.
            partData.HighlightButtonData.HighlightPosition = {0.0f, 0.0f};
            partData.HighlightButtonData.HighlightSize = FULL_SCREEN_SIZE;
            controller.SetHighlightButton(partData.TutorialLabel, partData.HighlightButtonData,
                                          partData.TutorialActions);
            controller.SetBlocker(true);
            break;
    }
}

void TutorialData::OnPartTriggered() {
    TutorialController* controller = tutorialController;
    if (controller == nullptr) {
        return;
    }
    const bool isLastTutorial = tutorialIdx + 1 >= controller->GetTutorialLength();
    const bool isLastPart = currentPartIdx + 1 >= int(tutorialParts.size());
    const std::string id = controller->TutorialID() ? controller->TutorialID()->ID : std::string();
    controller->SendProgress(ProgressionText(id, tutorialIdx, isLastTutorial, currentPartIdx, isLastPart));

    // A stage that another stage or the tutorial's end replaced in the middle of its actions
    // stops here: it must not bring its next part back over the one now showing.
    if (!controller->IsPlaying(*this)) {
        return;
    }
    ++currentPartIdx;
    if (currentPartIdx < int(tutorialParts.size())) {
        TriggerTutorialPart(currentPartIdx);
    } else {
        controller->SetFreeRoaming();
    }
}

std::string TutorialData::ProgressionText(const std::string& tutorialID, int tutorialIdx, bool isLastTutorial,
                                          int partIdx, bool isLastPart) {
    const std::string stage = std::to_string(tutorialIdx + 1) + (isLastTutorial ? BEACON_LAST_IDX_MSG : "");
    const std::string part = std::to_string(partIdx + 1) + (isLastPart ? BEACON_LAST_IDX_MSG : "");
    return FillPlaceholders(BEACON_EVENTS_MSG, {tutorialID, stage, part});
}

std::string TutorialData::FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
        if (close != std::string::npos && close > i + 1) {
            const std::string digits = pattern.substr(i + 1, close - i - 1);
            if (digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos) {
                const std::size_t n = std::stoul(digits);
                if (n < args.size()) {
                    // The argument goes in as it is: a name holding "{1}" is not filled again.
                    out += args[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i];
        ++i;
    }
    return out;
}

}  // namespace Mirewick
