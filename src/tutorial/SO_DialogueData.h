#pragma once

#include <string>
#include <vector>

#include "core/CSVReader.h"

namespace Mirewick {

/// One line of a conversation: who speaks (their picture and where it stands) and what they say.
struct DialoguePart {
    enum class Speaker_Position {
        Left = 0,
        Middle = 1,
        Right = 2,
    };

    /// A picture path under assets/.
    std::string SpeakerSprite;
    Speaker_Position SpeakerPosition = Speaker_Position::Left;
    /// Filled from the conversation's text table.
    std::string DialogueText;
};

/// A scripted conversation: its lines in play order. Pictures and positions are authored with
/// the conversation; the words come from a comma-separated table, so that they can be edited
/// (and translated) apart from the layout. Row n of the table holds the text of line n in the
/// column named `DIALOGUE_TEXT_PROPERTIES_NAME`.
class SO_DialogueData {
public:
    static constexpr const char* DIALOGUE_TEXT_PROPERTIES_NAME = "English";

    /// How content and callers name the conversation.
    std::string ID;
    /// The table's file name in the content folder.
    std::string _csvFileName;
    std::vector<DialoguePart> Dialogues;

    /// Reads the table `_csvFileName` from `contentDir` and fills the lines' texts. Returns what
    /// was wrong (empty when nothing was): a missing table, a row without the text column, more
    /// rows than lines. Lines the table does not reach keep their text.
    std::vector<std::string> LoadDialogueFromCSV(const std::string& contentDir);
    /// The same from rows already read.
    std::vector<std::string> LoadDialogueFromCSV(const std::vector<CSVReader::Row>& rows);

    /// A table cell as the line's text: numbers in their plain text form ("007" reads as 7).
    static std::string CellText(const CSVReader::Value& value);
};

}  // namespace Mirewick
