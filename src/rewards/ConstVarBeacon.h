#pragma once

#include <string>

/// The names of the analytics events and parameters, and the texts of their values.
class ConstVarBeacon {
public:
    static constexpr const char* BEACON_EVENT_MILESTONE_PROGRESS = "Milestone_Progress";
    static constexpr const char* BEACON_EVENT_TUTORIAL_PROGRESS = "Tutorial_Progress";
    static constexpr const char* BEACON_PARAM_MILESTONE_PROGRESSION = "Milestone_Progression";
    static constexpr const char* BEACON_PARAM_TUTORIAL_PROGRESSION = "Tutorial_Progression";
    /// The service's standard event of a player's start.
    static constexpr const char* BEACON_EVENT_LOGIN = "login";

    ConstVarBeacon() = delete;

    /// "{0}, Sessions: {1}, Part: {2}" with the tutorial's ID and the 1-based positions of the
    /// tutorial and of the part passed, each followed by "(Last)" when it is the last one:
    /// "FTUE, Sessions: 1, Part: 3(Last)".
    static std::string TutorialProgression(const std::string& tutorialID, int tutorialNumber,
                                           bool isLastTutorial, int partNumber, bool isLastPart);
};
