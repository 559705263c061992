#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "tutorial/TutorialPartData.h"

namespace Mirewick {

class TutorialController;

/// One stage of a tutorial: its parts, played in order by the controller that owns it. Passing a
/// part reports the progress to analytics and shows the next part; after the last one the
/// player roams free (the overlay stays up without its blocker) until something moves the
/// tutorial on.
class TutorialData {
public:
    static constexpr const char* BEACON_LAST_IDX_MSG = "(Last)";
    static constexpr const char* BEACON_EVENTS_MSG = "{0}, Sessions: {1}, Part: {2}";
    /// Big enough to cover any screen in reference pixels.
    static constexpr Engine::Vec2 FULL_SCREEN_SIZE{3000.0f, 3000.0f};

    /// This stage's index in its controller (authored).
    int tutorialIdx = 0;
    std::vector<TutorialPartData> tutorialParts;
    /// Set when the stage starts.
    TutorialController* tutorialController = nullptr;
    int currentPartIdx = 0;

    std::vector<TutorialPartData>& TutorialPart() { return tutorialParts; }
    const std::vector<TutorialPartData>& TutorialPart() const { return tutorialParts; }

    /// Plays the stage from its first part for `controller`.
    void StartTutorial(TutorialController& controller);
    /// Sets part `idx` up as its trigger state says.
    void TriggerTutorialPart(int idx);
    void SetTutorialPart(TutorialPartData& partData);
    /// The current part was passed: report it, then the next part or free roaming.
    void OnPartTriggered();

    /// The analytics value of passing a part: "FTUE, Sessions: 1, Part: 2(Last)" for the second
    /// and last part of the first of several stages (positions counted from 1).
    static std::string ProgressionText(const std::string& tutorialID, int tutorialIdx, bool isLastTutorial,
                                       int partIdx, bool isLastPart);
    /// `pattern` with every "{n}" replaced by `args[n]` (placeholders without an argument stay).
    static std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args);
};

}  // namespace Mirewick
