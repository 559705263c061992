#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Engine {
struct VideoClip;
}

namespace Mirewick {

namespace World {
class MapBuilding;
}

class SO_BuildingID;
class SO_DialogueData;
class SO_ID;
class SO_PondID;
class TutorialController;

/// The opening of a new town: the intro clip, the opening conversation, then the first-time
/// tutorial stage by stage as the player gets there: dig the first pond, place the first
/// building, name the town, hear the town greeted by its name, and collect the building's first
/// income. The last stage finishes the tutorial and queues the warning notice and the daily
/// reward, which a new player sees only then.
///
/// It runs when the player data finds the tutorial not done (`SetFTUE`), which starts the town
/// new: an opening broken off anywhere starts again from the clip, with a fresh town.
///
/// The pond panel and the shop say when the tutorial's pond and building are placed, on the two
/// static channels below. The operations under "Part actions" are what the tutorial's authored
/// parts call.
class FTUE_TutorialScenario : public Engine::Component {
public:
    /// Seconds between the end of the intro clip and the conversation.
    static constexpr float CLIP_TO_DIALOGUE_GAP = 0.5f;
    static constexpr int BUILD_POND_TUTORIAL_IDX = 0;
    static constexpr int BUILD_BUILDING_TUTORIAL_IDX = 1;
    static constexpr int NAMING_TOWN_TUTORIAL_IDX = 2;
    /// Closing words, addressing the town by its name.
    static constexpr int FINISH_FTUE_TUTORIAL_IDX = 3;
    static constexpr int FINISH_FTUE_TUTORIAL_CALLING_TOWN_NAME_PART = 0;
    /// The first income collected from the tutorial's building; its end finishes the tutorial.
    static constexpr int COLLECT_INCOME_TUTORIAL_IDX = 4;

    struct References {
        const Engine::VideoClip* _ftueClip = nullptr;
        /// Whether the intro still shows (a tap skips it); without it the clip's length is waited.
        std::function<bool()> isClipPlaying;
        const SO_DialogueData* _ftueDialogue = nullptr;
        const SO_ID* _tutorialID = nullptr;
        const SO_PondID* _tutorialPondID = nullptr;
        /// The building the tutorial has the player place, whose first income ends it.
        const SO_BuildingID* _tutorialBuildingID = nullptr;
        const SO_ID* _sfxOnFistPondBuild = nullptr;
        TutorialController* _ftueTutorial = nullptr;
        /// The warning notice and the daily reward, queued when the tutorial ends.
        std::function<void()> _warningPrompt;
        std::function<void()> _dailyReward;
    };

    /// Raised by the pond panel when the tutorial's pond is drawn, and by the shop when the
    /// tutorial's building is placed.
    static inline Engine::CallbackList<> OnBuildPondTutorialFinished;
    static inline Engine::CallbackList<> OnBuildBuildingTutorialFinished;

    explicit FTUE_TutorialScenario(References refs) : _refs(std::move(refs)) {}

    /// Joins `SetFTUE`.
    void Initialize();
    /// Follows the two channels and starts the opening sequence.
    void SetFTUE();

    // Part actions.
    void ShowMainUI();
    void AdjustViewToPondTutorial();
    void AdjustViewToBuildingTutorial();
    void SetTownNameTutorial();
    /// Collects the tutorial building's income, as a tap on it does.
    void CollectBuildingIncomeTutorial();
    void OpenWaitingFTUEPanel();
    /// The label of the greeting's first part, authored with a place for it, gets the town's
    /// name (the first one given).
    void OverrideTutorialCallingTownName(const std::string& townName);

    bool IsRunning() const { return _opening.IsRunning(); }
    bool BuildPondTutorialFinished() const { return buildPondTutorialFinished; }
    bool BuildBuildingTutorialFinished() const { return buildBuildingTutorialFinished; }
    /// The tutorial building stands and has income to collect.
    bool HasTutorialIncome() const;

protected:
    void OnDestroy() override;

private:
    Engine::Routine StartFTUE();
    void Trigger(int stageIdx);
    std::string TownName() const;
    /// The tutorial's building in town; null while it is not placed.
    World::MapBuilding* TutorialBuilding() const;

    References _refs;
    bool buildPondTutorialFinished = false;
    bool buildBuildingTutorialFinished = false;
    Engine::Subscription _setFTUE;
    std::vector<Engine::Subscription> _flags;
    Engine::RoutineHandle _opening;
};

}  // namespace Mirewick
