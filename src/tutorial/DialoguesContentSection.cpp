/*
 * Turns the conversation entries of the content tree into SO_DialogueData objects and hands them
 * out by ID. Load checks an entry's fields and parts first and reads its text table only when they
 * all hold, since the table fills parts that must already be in place. A faulty entry is reported
 * and left out while the others still load.
 */
#include "tutorial/DialoguesContentSection.h"

#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "core/ContentReaders.h"
#include "engine/Log.h"

namespace Mirewick {

namespace {

// A part without the field stands at the Left. The match is exact, so "left" is an error and gives
// no value, which makes Load leave out the whole conversation.
std::optional<DialoguePart::Speaker_Position> ReadPosition(const ContentNode& part) {
    const std::string position = part.String("SpeakerPosition", "Left");
    if (position == "Left") {
        return DialoguePart::Speaker_Position::Left;
    }
    if (position == "Middle") {
        return DialoguePart::Speaker_Position::Middle;
    }
    if (position == "Right") {
        return DialoguePart::Speaker_Position::Right;
    }
    part.Field("SpeakerPosition")
        .Error("unknown speaker position \"" + position + "\" (Left, Middle or Right)");
    return std::nullopt;
}

}  // namespace

void DialoguesContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    ContentReaders::DuplicateIDs ids("dialogue");
    for (const ContentNode& entry : root.Array("Dialogues")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        auto dialogue = std::make_unique<SO_DialogueData>();
        std::optional<std::string> id = entry.String("ID");
        std::optional<std::string> table = entry.String("_csvFileName");
        bool ok = id.has_value() && table.has_value();
        // A repeated ID is refused because Find returns the first match and would never reach the
        // second.
        if (id && !ids.Add(*id, entry.Field("ID"))) {
            ok = false;
        }
        if (table && (table->empty() || table->find('/') != std::string::npos ||
                      table->find('\\') != std::string::npos)) {
            entry.Field("_csvFileName").Error("a dialogue table is a file name in the content folder");
            ok = false;
        }
        for (const ContentNode& part : entry.Array("Dialogues")) {
            if (!part.ExpectObject()) {
                ok = false;
                continue;
            }
            DialoguePart line;
            std::optional<std::string> picture = context.Picture(part, "SpeakerSprite");
            std::optional<DialoguePart::Speaker_Position> position = ReadPosition(part);
            part.RejectUnknownFields();
            // Table row n gives line n its text, so dropping just the bad part would shift the
            // words of those after it. The whole conversation fails instead, and the loop goes on
            // to report the other parts.
            if (!picture || !position) {
                ok = false;
                continue;
            }
            line.SpeakerSprite = *picture;
            line.SpeakerPosition = *position;
            dialogue->Dialogues.push_back(std::move(line));
        }
        entry.RejectUnknownFields();
        if (!ok) {
            continue;
        }
        dialogue->ID = *id;
        dialogue->_csvFileName = *table;
        // Table problems are reported but leave the conversation in the list, with whatever texts
        // could be filled.
        if (!context.ContentDir().empty()) {
            for (const std::string& problem : dialogue->LoadDialogueFromCSV(context.ContentDir())) {
                entry.Field("_csvFileName").Error(problem);
            }
        }
        _dialogues.push_back(std::move(dialogue));
    }
    root.RejectUnknownFields();
}

const SO_DialogueData* DialoguesContentSection::Find(const std::string& id) const {
    for (const auto& dialogue : _dialogues) {
        if (dialogue->ID == id) {
            return dialogue.get();
        }
    }
    Engine::Log::Error("no dialogue \"" + id + "\"");
    return nullptr;
}

}  // namespace Mirewick
