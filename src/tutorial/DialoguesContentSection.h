#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "tutorial/SO_DialogueData.h"

namespace Mirewick {

/// "dialogues.json": the game's conversations, each with its text table and its lines' speakers:
///
///     { "Dialogues": [ { "ID": "Opening", "_csvFileName": "dialogue_opening.csv",
///                        "Dialogues": [ { "SpeakerSprite": "frogs/frog_idle.svg",
///                                         "SpeakerPosition": "Left" }, ... ] } ] }
///
/// `SpeakerPosition` is Left, Middle or Right. The tables are read while the content loads, so a
/// missing table or one that does not match its lines is reported with the rest of the content.
class DialoguesContentSection : public ContentSection {
public:
    std::string FileName() const override { return "dialogues.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    /// Null (and an error in the log) when no conversation has this ID.
    const SO_DialogueData* Find(const std::string& id) const;
    const std::vector<std::unique_ptr<SO_DialogueData>>& All() const { return _dialogues; }

private:
    std::vector<std::unique_ptr<SO_DialogueData>> _dialogues;
};

}  // namespace Mirewick
