#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mirewick {

class SO_ID;

/// Whether one tutorial has been finished.
struct TutorialSaveData {
    const SO_ID* TutorialID = nullptr;
    bool IsSaved = false;
};

/// The saved state of every tutorial: finished or not, one integer per tutorial in the save
/// store (1 finished, anything else or nothing: not finished). Built from the list of all
/// tutorial IDs, in that order, reading each one's key.
///
/// Finishing is final and reaches the files soon after; progress inside a tutorial is never
/// saved, so an unfinished tutorial starts over the next time it is asked for.
class PlayerTutorialData {
public:
    static constexpr std::int32_t FALSE_STATE = 0;
    static constexpr std::int32_t TRUE_STATE = 1;
    static constexpr const char* INT_TUTORIAL_STATE_DATA_KEY_ID = "Player_Tutorial_State_Data_Key_ID:{0}";
    static constexpr const char* MISSING_TUTORIAL_DATA_MESSAGE = "Missing Tutorial Data ID: ";

    PlayerTutorialData() = default;
    explicit PlayerTutorialData(const std::vector<const SO_ID*>& tutorialIDs);

    /// Marks the tutorial finished, stores it and asks the store to save. A tutorial that is not
    /// in the list is logged and left alone.
    void SaveTutorial(const SO_ID* tutorialID);
    /// Marks every listed tutorial finished, with one save.
    void SaveAllTutorials();
    /// The record of a listed tutorial; null (and logged) for any other.
    TutorialSaveData* GetTutorialData(const SO_ID* tutorialID);
    /// False for a tutorial that is not in the list.
    bool IsTutorialSaved(const SO_ID* tutorialID);

    const std::vector<TutorialSaveData>& TutorialSaves() const { return tutorialSaves; }

    /// The save key of a tutorial ID.
    static std::string KeyOf(const SO_ID& tutorialID);
    /// Whether the store marks the tutorial finished, whether or not a record lists it.
    static bool IsStoredAsFinished(const SO_ID& tutorialID);

private:
    std::vector<TutorialSaveData> tutorialSaves;
};

}  // namespace Mirewick
