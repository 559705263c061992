#pragma once

#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Mirewick {

class SO_ID;
class TutorialController;

/// Routes the requests raised on `TriggerTutorial` (a tutorial and a stage) to the tutorial's
/// controller. A tutorial the player has finished is never shown again, whichever stage is
/// asked for.
class TutorialManager : public Engine::Component {
public:
    static constexpr const char* MISSING_CONTROLLER_MESSAGE = "Missing Tutorial Controller ID: ";

    explicit TutorialManager(std::vector<TutorialController*> tutorials) : _tutorials(std::move(tutorials)) {}

    /// Joins `TriggerTutorial`.
    void Initialize();
    void TriggerTutorial(const SO_ID* tutorialID, int stageIdx);
    /// The first controller of that tutorial; null (and logged) when there is none.
    TutorialController* GetTutorialController(const SO_ID* tutorialID) const;
    /// The same without the log: for callers to whom a missing tutorial is no mistake.
    TutorialController* FindTutorialController(const SO_ID* tutorialID) const;

    const std::vector<TutorialController*>& Tutorials() const { return _tutorials; }

protected:
    void OnDestroy() override { _trigger.Leave(); }

private:
    std::vector<TutorialController*> _tutorials;
    Engine::Subscription _trigger;
};

}  // namespace Mirewick
