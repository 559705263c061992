#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "core/SO_ID.h"
#include "tutorial/TutorialScript.h"
#include "world/SO_BuildingID.h"

namespace Mirewick {

class SO_DialogueData;
class SO_PondID;

/// "tutorials.json": the game's tutorials. Their identities key the saved tutorial record;
/// roles name the ones the game raises by itself; each tutorial's script is its stages and
/// parts; the opening and crafting scenarios get their settings here.
///
///     { "Tutorials": ["FTUE", "BuildingCraft", ...],
///       "FirstTimeTutorial": "FTUE", "BuildingCraftTutorial": "BuildingCraft",
///       "CraftingFinishTutorial": "CraftingFinish",
///       "PicnicMatTutorial": "PicnicMat", "PicnicMatBuilding": "GuestCenter",
///       "GuestTutorial": "Guest", "MilestoneTutorial": "Milestone",
///       "FTUE": { "_ftueDialogue": "Opening", "_tutorialPondID": "clear",
///                 "_tutorialBuildingID": "Cafe" },
///       "BuildingCraft": { "_finishTutorialIdx": 1 }, "Guest": { "_finishTutorialIDX": 1 },
///       "Controllers": [ { "_tutorialID": "FTUE", "_scenario": "FTUE", "_tutorials": [
///           { "tutorialIdx": 0, "tutorialParts": [
///               { "TriggerState": "TriggerOnInput",
///                 "TutorialLabel": { "SpeakerSprite": "frogs/frog_idle.svg",
///                                    "LabelText": "Tap Ponds.", "PanelPosition": "Top" },
///                 "HighlightButtonData": { "TargetTransform": "_openLandscapingButton",
///                                          "HighlightPosition": [0, 0], "HighlightSize": [0, 0] },
///                 "TutorialActions": [ { "Call": "Tutorial_SetActiveLandscape", "Argument": true } ]
///               } ] } ] } ] }
///
/// Each role names one of the listed tutorials; the picnic-mat building is a building variant.
/// A stage's `tutorialIdx` is its place in the list; an action's name is one the tutorials of its
/// `_scenario` (FTUE, BuildingCraft, Guest, Milestone; none: only the controller's and the
/// purchases') may call, and its `Argument` is of the kind that operation takes (a state, a
/// building or pond variant);
/// a script that no action finishes would hold every later prompt back, and is refused. The
/// opening tutorial's script needs the stages its scenario starts.
class TutorialsContentSection : public ContentSection {
public:
    /// The stages the opening scenario starts (pond, building, naming, greeting, first income).
    static constexpr int FTUE_STAGE_COUNT = 5;

    std::string FileName() const override { return "tutorials.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;
    /// The opening's conversation, from the dialogues read after this file.
    void Validate(ContentLoadContext& context) override;

    /// Every tutorial, in authored order.
    std::vector<const SO_ID*> All() const;
    const SO_ID* FirstTimeTutorial() const { return _ftue; }
    const SO_ID* BuildingCraftTutorial() const { return _buildingCraft; }
    const SO_ID* CraftingFinishTutorial() const { return _craftingFinish; }
    const SO_ID* PicnicMatTutorial() const { return _picnicMat; }
    /// The tutorial of a guest who is there or has left.
    const SO_ID* GuestTutorial() const { return _guest; }
    const SO_ID* MilestoneTutorial() const { return _milestone; }
    /// Null when the content names none.
    const SO_BuildingID* PicnicMatBuilding() const { return _picnicMatBuilding; }

    /// Every authored script, in authored order.
    const std::vector<TutorialScript>& Scripts() const { return _scripts; }
    /// The script of a tutorial; null when it has none.
    const TutorialScript* ScriptOf(const SO_ID* tutorialID) const;

    // The opening scenario.
    const SO_DialogueData* FtueDialogue() const { return _ftueDialogue; }
    const SO_PondID* FtuePond() const { return _ftuePond; }
    const SO_BuildingID* FtueBuilding() const { return _ftueBuilding; }
    // The crafting and guest scenarios: the stage that closes their tutorial after its panel.
    int BuildingCraftFinishStage() const { return _buildingCraftFinishStage; }
    int GuestFinishStage() const { return _guestFinishStage; }

private:
    const SO_ID* Role(const ContentNode& root, const std::string& key) const;
    const SO_ID* Listed(const ContentNode& at, const std::string& id) const;
    void LoadScenarios(const ContentNode& root, ContentLoadContext& context);
    void LoadScripts(const ContentNode& root, ContentLoadContext& context);
    bool LoadPart(const ContentNode& node, ContentLoadContext& context,
                  TutorialActionTable::Scenario scenario, TutorialPartData& part, bool& finishes) const;
    bool LoadAction(const ContentNode& node, ContentLoadContext& context,
                    TutorialActionTable::Scenario scenario, TutorialAction& action) const;

    std::vector<std::unique_ptr<SO_ID>> _tutorials;
    const SO_ID* _ftue = nullptr;
    const SO_ID* _buildingCraft = nullptr;
    const SO_ID* _craftingFinish = nullptr;
    const SO_ID* _picnicMat = nullptr;
    const SO_ID* _guest = nullptr;
    const SO_ID* _milestone = nullptr;
    const SO_BuildingID* _picnicMatBuilding = nullptr;
    std::vector<TutorialScript> _scripts;
    const SO_DialogueData* _ftueDialogue = nullptr;
    std::string _ftueDialogueID;
    std::string _ftueDialoguePath;
    const SO_PondID* _ftuePond = nullptr;
    const SO_BuildingID* _ftueBuilding = nullptr;
    int _buildingCraftFinishStage = 1;
    int _guestFinishStage = 1;
};

}  // namespace Mirewick
