/*
 * Fills a conversation's lines with the words from its table, matching rows to lines by position.
 * The overload taking a folder reads and parses the file, then leaves the filling to the overload
 * taking rows. Problems are returned as messages for the caller to report.
 */
#include "tutorial/SO_DialogueData.h"

#include <charconv>

#include "engine/AppFolders.h"

namespace Mirewick {

std::vector<std::string> SO_DialogueData::LoadDialogueFromCSV(const std::string& contentDir) {
    const std::string path = contentDir + "/" + _csvFileName;
    std::optional<std::string> text = Engine::AppFolders::ReadText(path);
    if (!text) {
        return {"the dialogue table " + _csvFileName + " cannot be read"};
    }
    return LoadDialogueFromCSV(CSVReader::Parse(*text));
}

std::vector<std::string> SO_DialogueData::LoadDialogueFromCSV(const std::vector<CSVReader::Row>& rows) {
    std::vector<std::string> problems;
    if (rows.size() > Dialogues.size()) {
        problems.push_back("the dialogue table " + _csvFileName + " has " + std::to_string(rows.size()) +
                           " rows for " + std::to_string(Dialogues.size()) +
                           " lines (an empty line at its end counts as a row)");
    }
    // Stops at the shorter of the two: three rows for two lines fill both lines and ignore the
    // third row, already reported above. A row without the cell is skipped, and the next row still
    // goes to its own line.
    for (std::size_t n = 0; n < rows.size() && n < Dialogues.size(); ++n) {
        const auto cell = rows[n].find(DIALOGUE_TEXT_PROPERTIES_NAME);
        if (cell == rows[n].end()) {
            problems.push_back("row " + std::to_string(n + 1) + " of the dialogue table " + _csvFileName +
                               " has no \"" + DIALOGUE_TEXT_PROPERTIES_NAME + "\" cell");
            continue;
        }
        Dialogues[n].DialogueText = CellText(cell->second);
    }
    return problems;
}

std::string SO_DialogueData::CellText(const CSVReader::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* whole = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*whole);
    }
    // The shortest text that reads back as the same number: 2.5, not 2.500000.
    char buffer[32];
    // No terminating zero is written, so the string ends at result.ptr. The shortest form of a
    // float fits easily in 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    return std::string(buffer, result.ptr);
}

}  // namespace Mirewick
