/*
 * Keeps one finished flag per tutorial in memory and mirrors it in the save store. The constructor
 * reads the flags once; after that, queries are answered from the records, and the save methods
 * write store and record together so that the two agree.
 */
#include "tutorial/PlayerTutorialData.h"

#include <algorithm>
#include <string>

#include "core/SO_ID.h"
#include "engine/Log.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

// The 3 is the length of "{0}": an ID of "Guest" gives "Player_Tutorial_State_Data_Key_ID:Guest".
// The template must keep its placeholder, or replace throws, and changing its wording would orphan
// the states already stored.
std::string PlayerTutorialData::KeyOf(const SO_ID& tutorialID) {
    std::string key = INT_TUTORIAL_STATE_DATA_KEY_ID;
    return key.replace(key.find("{0}"), 3, tutorialID.ID);
}

bool PlayerTutorialData::IsStoredAsFinished(const SO_ID& tutorialID) {
    return StaticJsonPrefs::GetInt(KeyOf(tutorialID), FALSE_STATE) == TRUE_STATE;
}

PlayerTutorialData::PlayerTutorialData(const std::vector<const SO_ID*>& tutorialIDs) {
    for (const SO_ID* id : tutorialIDs) {
        if (!id) {
            continue;
        }
        tutorialSaves.push_back({id, IsStoredAsFinished(*id)});
    }
}

// Matches through CompareID, not by pointer. The result points into the vector, so it holds only
// while no records are added or removed.
TutorialSaveData* PlayerTutorialData::GetTutorialData(const SO_ID* tutorialID) {
    auto it =
        std::find_if(tutorialSaves.begin(), tutorialSaves.end(),
                     [tutorialID](const TutorialSaveData& d) { return d.TutorialID->CompareID(tutorialID); });
    if (it == tutorialSaves.end()) {
        Engine::Log::Error(std::string(MISSING_TUTORIAL_DATA_MESSAGE) +
                           (tutorialID ? tutorialID->ID : "null"));
        return nullptr;
    }
    return &*it;
}

void PlayerTutorialData::SaveTutorial(const SO_ID* tutorialID) {
    TutorialSaveData* data = GetTutorialData(tutorialID);
    if (!data) {
        return;
    }
    StaticJsonPrefs::SetInt(KeyOf(*data->TutorialID), TRUE_STATE);
    StaticJsonPrefs::SaveCachedData();
    data->IsSaved = true;
}

void PlayerTutorialData::SaveAllTutorials() {
    for (TutorialSaveData& data : tutorialSaves) {
        StaticJsonPrefs::SetInt(KeyOf(*data.TutorialID), TRUE_STATE);
        data.IsSaved = true;
    }
    StaticJsonPrefs::SaveCachedData();
}

bool PlayerTutorialData::IsTutorialSaved(const SO_ID* tutorialID) {
    TutorialSaveData* data = GetTutorialData(tutorialID);
    return data && data->IsSaved;
}

}  // namespace Mirewick
