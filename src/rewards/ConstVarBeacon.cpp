/*
 * Joins a tutorial's ID and its two positions into one parameter text; the numbers are printed as
 * given, so the caller passes them already counted from 1.
 */
#include "rewards/ConstVarBeacon.h"

namespace {

constexpr const char* LAST = "(Last)";

std::string Position(int number, bool isLast) {
    return std::to_string(number) + (isLast ? LAST : "");
}

}  // namespace

std::string ConstVarBeacon::TutorialProgression(const std::string& tutorialID, int tutorialNumber,
                                                bool isLastTutorial, int partNumber, bool isLastPart) {
    return tutorialID + ", Sessions: " + Position(tutorialNumber, isLastTutorial) +
           ", Part: " + Position(partNumber, isLastPart);
}
