/*
 * Reads the tutorials' content into IDs, roles, scenario settings and playable scripts, reporting
 * mistakes at their own node and reading on, so that one load can show several. The ID list is
 * filled first, because roles and scripts are resolved against it through `Listed`. Building and
 * pond variants are looked up in other sections during `Load`, while the opening dialogue is kept
 * by name until `Validate`. A script is stored whole or left out, depending on the result gathered
 * from its stages, parts and actions.
 */
#include "tutorial/TutorialsContentSection.h"

#include "buildings/BuildingsContentSection.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "ponds/PondsContentSection.h"
#include "ponds/SO_PondTilesData.h"
#include "tutorial/DialoguesContentSection.h"
#include "tutorial/TutorialActionTable.h"

namespace Mirewick {

namespace {

using State = TutorialPartData::Trigger_Action_State;
using Position = TutorialLabel::Position_State;

/// A building variant of the catalogue. A buildings file that could not be read at all has been
/// reported on its own; calling each of its variants unknown as well would only repeat that.
const SO_BuildingID* BuildingVariant(const ContentNode& at, const std::string& id,
                                     ContentLoadContext& context) {
    const auto* buildings = context.Section<BuildingsContentSection>();
    if (buildings) {
        for (const SO_BuildingGeneralData* candidate : buildings->Catalogue().BuildingDatas) {
            if (candidate->VariantID && candidate->VariantID->ID == id) {
                return candidate->VariantID;
            }
        }
    }
    if (buildings && buildings->IsLoaded()) {
        at.Error("unknown building variant \"" + id + "\"");
    }
    return nullptr;
}

// Matches on the `VariantID` of the pond's ID object. As with buildings, null comes back without a
// message when the ponds section is absent or not loaded, so a caller cannot take null to mean
// that an error was added here.
const SO_PondID* PondVariant(const ContentNode& at, const std::string& id, ContentLoadContext& context) {
    const auto* ponds = context.Section<PondsContentSection>();
    if (ponds) {
        for (const SO_PondTilesData* candidate : ponds->Catalogue().PondsTiles) {
            if (candidate && candidate->PondID && candidate->PondID->VariantID == id) {
                return candidate->PondID;
            }
        }
    }
    if (ponds && ponds->IsLoaded()) {
        at.Error("unknown pond variant \"" + id + "\"");
    }
    return nullptr;
}

/// Two numbers: `[x, y]`.
std::optional<Engine::Vec2> ReadVec2(const ContentNode& parent, const std::string& key,
                                     Engine::Vec2 fallback) {
    // An absent key is no mistake and gives the fallback, while a malformed value gives nothing;
    // callers rely on that to tell a default from a failure.
    if (!parent.Has(key)) {
        return fallback;
    }
    const ContentNode field = parent.Field(key);
    const std::vector<ContentNode> numbers = field.Elements();
    // A list of another length leaves both numbers empty, so `[10]` and `[1, 2, 3]` end in the
    // same message as an element that is not a number.
    std::optional<double> x = numbers.size() == 2 ? numbers[0].AsNumber() : std::nullopt;
    std::optional<double> y = numbers.size() == 2 ? numbers[1].AsNumber() : std::nullopt;
    if (!x || !y) {
        field.Error("expected two numbers [x, y]");
        return std::nullopt;
    }
    return Engine::Vec2{float(*x), float(*y)};
}

/// A field naming one value of an enumeration; `fallback` when the field is absent.
template <class Enum>
std::optional<Enum> ReadNamed(const ContentNode& parent, const std::string& key, const std::string& fallback,
                              const std::vector<std::pair<const char*, Enum>>& names,
                              const std::string& what) {
    const std::string name = parent.String(key, fallback);
    std::string listed;  // "A, B or C"
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == names[i].first) {
            return names[i].second;
        }
        // The place in the list picks the separator: none before the first name, " or " before the
        // last, ", " between. Three names give "None, Bottom or Top". The list is complete only
        // when no name matched, which is the one case that uses it.
        listed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i].first);
    }
    parent.Field(key).Error("unknown " + what + " \"" + name + "\" (" + listed + ")");
    return std::nullopt;
}

// Content has to spell the states exactly as here, `TriggerDirrect` included. A part that names no
// state waits for a tap on its highlight.
std::optional<State> ReadTriggerState(const ContentNode& part) {
    return ReadNamed<State>(part, "TriggerState", "TriggerOnInput",
                            {{"TriggerOnInput", State::TriggerOnInput},
                             {"TriggerDirrect", State::TriggerDirrect},
                             {"ClickAnyWhere", State::ClickAnyWhere}},
                            "trigger state");
}

// "None" is a real choice that keeps the label hidden; leaving the field out gives "Bottom", the
// same default as in `TutorialLabel`.
std::optional<Position> ReadPanelPosition(const ContentNode& label) {
    return ReadNamed<Position>(
        label, "PanelPosition", "Bottom",
        {{"None", Position::None}, {"Bottom", Position::Bottom}, {"Top", Position::Top}}, "label position");
}

}  // namespace

void TutorialsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    for (const ContentNode& entry : root.Array("Tutorials")) {
        std::optional<std::string> id = entry.AsString();
        if (!id || id->empty()) {
            entry.Error("a tutorial is named by a non-empty text");
            continue;
        }
        // A repeated name is reported but still added. `Listed` takes the first match, so roles
        // and scripts resolve to the earlier entry.
        for (const auto& known : _tutorials) {
            if (known->ID == *id) {
                entry.Error("duplicate tutorial \"" + *id + "\"");
            }
        }
        // Each ID is allocated on its own, so the plain pointers handed out by `Listed` and `All`
        // stay valid when the vector grows.
        _tutorials.push_back(std::make_unique<SO_ID>(*id));
    }
    _ftue = Role(root, "FirstTimeTutorial");
    _buildingCraft = Role(root, "BuildingCraftTutorial");
    _craftingFinish = Role(root, "CraftingFinishTutorial");
    _picnicMat = Role(root, "PicnicMatTutorial");
    _guest = Role(root, "GuestTutorial");
    _milestone = Role(root, "MilestoneTutorial");
    if (auto building = root.String("PicnicMatBuilding")) {
        _picnicMatBuilding = BuildingVariant(root.Field("PicnicMatBuilding"), *building, context);
    }
    LoadScenarios(root, context);
    LoadScripts(root, context);
    root.RejectUnknownFields();
}

// Returns the stored object itself, not a copy, so two results for one name are the same pointer;
// `LoadScripts` depends on this when it compares a script's ID with `_ftue`.
const SO_ID* TutorialsContentSection::Listed(const ContentNode& at, const std::string& id) const {
    for (const auto& known : _tutorials) {
        if (known->ID == id) {
            return known.get();
        }
    }
    at.Error("\"" + id + "\" is not one of the listed tutorials");
    return nullptr;
}

// Null stands both for a key that gave no text and for a text that names no listed tutorial, so
// users of a role have to allow for null.
const SO_ID* TutorialsContentSection::Role(const ContentNode& root, const std::string& key) const {
    std::optional<std::string> id = root.String(key);
    return id ? Listed(root.Field(key), *id) : nullptr;
}

// Each scenario's block is optional, and without it the members it would set keep their initial
// values.
void TutorialsContentSection::LoadScenarios(const ContentNode& root, ContentLoadContext& context) {
    if (root.Has("FTUE")) {
        const ContentNode ftue = root.Field("FTUE");
        if (ftue.ExpectObject()) {
            if (auto dialogue = ftue.String("_ftueDialogue")) {
                // Only the name and its place in the content are kept: `Validate` does the lookup
                // and gets no node, so it needs the path to say where a wrong name stands.
                _ftueDialogueID = *dialogue;
                _ftueDialoguePath = ftue.Field("_ftueDialogue").Path();
            }
            if (auto pond = ftue.String("_tutorialPondID")) {
                _ftuePond = PondVariant(ftue.Field("_tutorialPondID"), *pond, context);
            }
            if (auto building = ftue.String("_tutorialBuildingID")) {
                _ftueBuilding = BuildingVariant(ftue.Field("_tutorialBuildingID"), *building, context);
            }
            ftue.RejectUnknownFields();
        }
    }
    if (root.Has("BuildingCraft")) {
        const ContentNode craft = root.Field("BuildingCraft");
        if (craft.ExpectObject()) {
            _buildingCraftFinishStage = craft.Int("_finishTutorialIdx", 1);
            craft.RejectUnknownFields();
        }
    }
    if (root.Has("Guest")) {
        const ContentNode guest = root.Field("Guest");
        if (guest.ExpectObject()) {
            _guestFinishStage = guest.Int("_finishTutorialIDX", 1);
            guest.RejectUnknownFields();
        }
    }
}

// Checks go on after a failure so that the rest of the script is reported too; `ok` gathers the
// outcome and decides at the end whether the script is stored.
void TutorialsContentSection::LoadScripts(const ContentNode& root, ContentLoadContext& context) {
    for (const ContentNode& entry : root.Array("Controllers", false)) {
        if (!entry.ExpectObject()) {
            continue;
        }
        TutorialScript script;
        if (auto id = entry.String("_tutorialID")) {
            script.TutorialID = Listed(entry.Field("_tutorialID"), *id);
            // `ScriptOf` searches the scripts accepted so far, so an earlier script that was
            // rejected does not make this one a second. Clearing the ID makes `ok` start as false
            // below.
            if (script.TutorialID && ScriptOf(script.TutorialID)) {
                entry.Field("_tutorialID").Error("a second script for the tutorial \"" + *id + "\"");
                script.TutorialID = nullptr;
            }
        }
        bool ok = script.TutorialID != nullptr;
        // Settled before the stages are read, because every action is checked against the
        // scenario's operations. Without the field the script stays at `Any`.
        if (entry.Has("_scenario")) {
            const std::string name = entry.String("_scenario", "");
            if (auto scenario = TutorialActionTable::ScenarioNamed(name)) {
                script.Scenario = *scenario;
            } else {
                entry.Field("_scenario")
                    .Error("unknown scenario \"" + name + "\" (FTUE, BuildingCraft, Guest or Milestone)");
                ok = false;
            }
        }
        // One flag for the whole script, since the finishing call may stand in any stage.
        bool finishes = false;
        for (const ContentNode& stageNode : entry.Array("_tutorials")) {
            if (!stageNode.ExpectObject()) {
                ok = false;
                continue;
            }
            TutorialData stage;
            // The number of stages read so far is both the default and the required value: the
            // third stage gets 2, and an authored 3 there is an error.
            // `TutorialData::OnPartTriggered` compares this index with the stage count to
            // recognise the last stage, so the two must agree.
            stage.tutorialIdx = stageNode.Int("tutorialIdx", int(script.Stages.size()));
            if (stage.tutorialIdx != int(script.Stages.size())) {
                stageNode.Field("tutorialIdx")
                    .Error("a stage's index is its place in the list (" +
                           std::to_string(script.Stages.size()) + ")");
                ok = false;
            }
            for (const ContentNode& partNode : stageNode.Array("tutorialParts")) {
                TutorialPartData part;
                // `LoadPart` stands left of `&&` so that it runs even when `ok` is already false.
                // Swapped, one bad part would hide the mistakes of those after it, and a later
                // `FinishTutorial` would go unseen.
                ok = LoadPart(partNode, context, script.Scenario, part, finishes) && ok;
                // A part that failed is added too, so the check below reports a stage with no
                // parts listed and not one whose parts are faulty.
                stage.tutorialParts.push_back(std::move(part));
            }
            if (stage.tutorialParts.empty()) {
                stageNode.Field("tutorialParts").Error("a stage has at least one part");
                ok = false;
            }
            stageNode.RejectUnknownFields();
            script.Stages.push_back(std::move(stage));
        }
        if (script.Stages.empty()) {
            entry.Field("_tutorials").Error("a tutorial has at least one stage");
            ok = false;
        }
        if (!finishes) {
            // It would never be stored as done, and would hold every later prompt back.
            entry.Error("no part of this tutorial calls FinishTutorial");
            ok = false;
        }
        // Both pointers come from `Listed`, so equality means the same list entry. The count is a
        // minimum: extra stages are accepted.
        if (script.TutorialID && script.TutorialID == _ftue && int(script.Stages.size()) < FTUE_STAGE_COUNT) {
            entry.Field("_tutorials")
                .Error("the opening tutorial has " + std::to_string(FTUE_STAGE_COUNT) +
                       " stages: pond, building, naming, greeting, first income");
            ok = false;
        }
        entry.RejectUnknownFields();
        if (ok) {
            _scripts.push_back(std::move(script));
        }
    }
}

// Fills `part` as far as it can and returns false if a check failed, so after false the part may
// be half filled. `finishes` is raised here but not lowered, which lets the caller pass one flag
// through all the parts of a script.
bool TutorialsContentSection::LoadPart(const ContentNode& node, ContentLoadContext& context,
                                       TutorialActionTable::Scenario scenario, TutorialPartData& part,
                                       bool& finishes) const {
    if (!node.ExpectObject()) {
        return false;
    }
    bool ok = true;
    if (std::optional<State> state = ReadTriggerState(node)) {
        part.TriggerState = *state;
    } else {
        ok = false;
    }
    if (node.Has("TutorialLabel")) {
        const ContentNode label = node.Field("TutorialLabel");
        if (label.ExpectObject()) {
            // The picture is optional, but one that is named and cannot be resolved fails the
            // part.
            if (label.Has("SpeakerSprite")) {
                if (auto picture = context.Picture(label, "SpeakerSprite")) {
                    part.TutorialLabel.SpeakerSprite = *picture;
                } else {
                    ok = false;
                }
            }
            part.TutorialLabel.LabelText = label.String("LabelText", "");
            if (auto position = ReadPanelPosition(label)) {
                part.TutorialLabel.PanelPosition = *position;
            } else {
                ok = false;
            }
            label.RejectUnknownFields();
        } else {
            ok = false;
        }
    }
    if (node.Has("HighlightButtonData")) {
        const ContentNode highlight = node.Field("HighlightButtonData");
        if (highlight.ExpectObject()) {
            part.HighlightButtonData.TargetTransform = highlight.String("TargetTransform", "");
            // Both are read before either is tested, so two malformed values give two messages.
            // Absent ones become (0, 0): the middle of the screen for the position and, with a
            // target, the control's own size plus a margin.
            auto position = ReadVec2(highlight, "HighlightPosition", {});
            auto size = ReadVec2(highlight, "HighlightSize", {});
            if (position && size) {
                part.HighlightButtonData.HighlightPosition = *position;
                part.HighlightButtonData.HighlightSize = *size;
            } else {
                ok = false;
            }
            highlight.RejectUnknownFields();
        } else {
            ok = false;
        }
    }
    for (const ContentNode& actionNode : node.Array("TutorialActions", false)) {
        TutorialAction action;
        if (LoadAction(actionNode, context, scenario, action)) {
            // Counts an action only once it has loaded, so a rejected `FinishTutorial` leaves the
            // flag as it was. The name has to be read before the next line moves the action away.
            finishes = finishes || action.Call == "FinishTutorial";
            part.TutorialActions.Actions.push_back(std::move(action));
        } else {
            ok = false;
        }
    }
    node.RejectUnknownFields();
    return ok;
}

// Finds the operation among those the scenario offers, then reads the argument in the form that
// operation takes. On false the caller drops `action`, which may be partly filled.
bool TutorialsContentSection::LoadAction(const ContentNode& node, ContentLoadContext& context,
                                         TutorialActionTable::Scenario scenario,
                                         TutorialAction& action) const {
    using Argument = TutorialActionTable::Argument;
    if (!node.ExpectObject()) {
        return false;
    }
    std::optional<std::string> call = node.String("Call");
    const TutorialActionTable::Known* known =
        call ? TutorialActionTable::FindKnown(*call, scenario) : nullptr;
    // Three mistakes get their own message: a name that is no operation at all, a scenario's
    // operation in a tutorial whose scenario is `Any`, and an operation that the chosen scenario
    // does not offer.
    if (call && !known) {
        if (!TutorialActionTable::IsKnownAnywhere(*call)) {
            node.Field("Call").Error("no tutorial operation is called \"" + *call + "\"");
        } else if (scenario == TutorialActionTable::Scenario::Any) {
            node.Field("Call").Error("\"" + *call + "\" is a scenario's: the tutorial names no _scenario");
        } else {
            node.Field("Call").Error("the " + std::string(TutorialActionTable::NameOf(scenario)) +
                                     " scenario offers no \"" + *call + "\"");
        }
    }
    // Without a known operation the action fails here and its argument is not examined, since the
    // form it should have is not known.
    bool ok = known != nullptr;
    if (known) {
        action.Call = *call;
        const ContentNode argument = node.Field("Argument");
        switch (known->argument) {
            case Argument::None:
                if (node.Has("Argument")) {
                    argument.Error(*call + " takes no argument");
                    ok = false;
                }
                break;
            case Argument::Bool:
                // Tests whether a value was read, not what it is: an argument of false is valid.
                if (auto flag = node.Bool("Argument")) {
                    action.Flag = *flag;
                } else {
                    ok = false;
                }
                break;
            case Argument::Building:
                if (auto id = node.String("Argument")) {
                    action.Building = BuildingVariant(argument, *id, context);
                }
                // Null covers a missing argument, an unknown variant and a buildings section that
                // did not load. In the last case the action still fails, and its script with it,
                // although `BuildingVariant` adds no message.
                ok = action.Building != nullptr;
                break;
            case Argument::Pond:
                if (auto id = node.String("Argument")) {
                    action.Pond = PondVariant(argument, *id, context);
                }
                ok = action.Pond != nullptr;
                break;
        }
    }
    node.RejectUnknownFields();
    return ok;
}

// Has to run after `Load` has kept the dialogue's name and after the dialogues section has loaded,
// since it matches one against the other.
void TutorialsContentSection::Validate(ContentLoadContext& context) {
    // No opening dialogue was named, so there is nothing to resolve and `_ftueDialogue` is left
    // untouched.
    if (_ftueDialogueID.empty()) {
        return;
    }
    const auto* dialogues = context.Section<DialoguesContentSection>();
    if (!dialogues || !dialogues->IsLoaded()) {
        return;  // reported with the dialogues' own file
    }
    for (const auto& candidate : dialogues->All()) {
        if (candidate->ID == _ftueDialogueID) {
            // Borrowed from the dialogues section, which keeps the ownership; the pointer must not
            // be used after that section is gone.
            _ftueDialogue = candidate.get();
            return;
        }
    }
    context.Errors().Add(FileName(), _ftueDialoguePath, "unknown dialogue \"" + _ftueDialogueID + "\"");
}

// Returns a pointer into `_scripts`, which holds its scripts by value, so it should be kept only
// once `Load` has finished adding to them. Null can also mean that the tutorial is listed but its
// script was rejected.
const TutorialScript* TutorialsContentSection::ScriptOf(const SO_ID* tutorialID) const {
    for (const TutorialScript& script : _scripts) {
        if (script.TutorialID && script.TutorialID->CompareID(tutorialID)) {
            return &script;
        }
    }
    return nullptr;
}

// Gives the IDs in the order of the content's list, including tutorials without a script; they
// stay owned by this section.
std::vector<const SO_ID*> TutorialsContentSection::All() const {
    std::vector<const SO_ID*> all;
    for (const auto& t : _tutorials) {
        all.push_back(t.get());
    }
    return all;
}

}  // namespace Mirewick
