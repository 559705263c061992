/*
 * Collects the texts that players see from the content folder's JSON files and from the dialogue
 * tables these name. Collect walks a fixed list of file and key pairs, letting ReadJson load each
 * file and CollectKey search it, and then follows `dialogues.json` to its CSV tables. A file that
 * cannot be read or parsed adds a problem and is passed over, while the rest is still collected.
 */
#include "ShownContentTexts.h"

#include <nlohmann/json.hpp>

#include "engine/AppFolders.h"
#include "tutorial/SO_DialogueData.h"

namespace Mirewick::Locale {

namespace {

// Searches the whole tree depth first, so the key is found at any nesting. Object members come in
// the JSON library's key order, not in file order, which keeps the result stable when members are
// moved around.
void CollectKey(const nlohmann::json& node, const std::string& key, const std::string& file,
                std::vector<FoundText>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // A value under the key that is not a string is searched like any other node.
            if (it.key() == key && it.value().is_string()) {
                const std::string text = it.value().get<std::string>();
                if (!text.empty()) {
                    out.push_back({text, file, 0});
                }
            } else {
                CollectKey(it.value(), key, file, out);
            }
        }
    } else if (node.is_array()) {
        for (const nlohmann::json& element : node) {
            CollectKey(element, key, file, out);
        }
    }
}

std::optional<nlohmann::json> ReadJson(const std::string& contentDir, const std::string& file,
                                       std::vector<std::string>& problems) {
    const std::optional<std::string> text = Engine::AppFolders::ReadText(contentDir + "/" + file);
    if (!text) {
        problems.push_back("content/" + file + ": cannot be read");
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed input comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        problems.push_back("content/" + file + ": not valid JSON");
        return std::nullopt;
    }
    return json;
}

}  // namespace

// The order here is the order of the found texts, and so affects the template. A file with two
// keys is searched once per key: the building names all come before the building descriptions.
const std::vector<ShownContentTexts::Field>& ShownContentTexts::Fields() {
    static const std::vector<Field> fields = {
        {"buildings.json", "BuildingName"},
        {"buildings.json", "Description"},
        {"decorations.json", "DecorationName"},
        {"items.json", "Item_Name"},
        {"items.json", "Item_Description"},
        {"milestones.json", "MilestoneName"},
        {"milestones.json", "Description"},
        {"ponds.json", "VariantName"},
        {"shop.json", "ItemName"},
        {"shop.json", "ItemDescription"},
        {"tutorials.json", "LabelText"},
    };
    return fields;
}

std::vector<FoundText> ShownContentTexts::Collect(const std::string& contentDir,
                                                  std::vector<std::string>& problems) {
    std::vector<FoundText> found;
    for (const Field& field : Fields()) {
        if (const auto json = ReadJson(contentDir, field.file, problems)) {
            CollectKey(*json, field.key, std::string("content/") + field.file, found);
        }
    }
    // The dialogue lines, read from their tables as the game reads them.
    if (const auto json = ReadJson(contentDir, "dialogues.json", problems)) {
        // CollectKey is reused to find table names: here `text` holds a CSV file name and `file`
        // is left empty.
        std::vector<FoundText> tables;
        CollectKey(*json, "_csvFileName", "", tables);
        for (const FoundText& table : tables) {
            // This read only tests that the table can be opened, so that a failure is reported by
            // name; the rows come from CSVReader below.
            if (!Engine::AppFolders::ReadText(contentDir + "/" + table.text)) {
                problems.push_back("content/" + table.text + ": cannot be read");
                continue;
            }
            for (const CSVReader::Row& row : CSVReader::Read(table.text, contentDir)) {
                const auto cell = row.find(SO_DialogueData::DIALOGUE_TEXT_PROPERTIES_NAME);
                // Rows without the dialogue text column are skipped.
                if (cell != row.end()) {
                    std::string text = SO_DialogueData::CellText(cell->second);
                    // Emptiness is tested after CellText, on the text that would go into the
                    // catalogue.
                    if (!text.empty()) {
                        found.push_back({std::move(text), "content/" + table.text, 0});
                    }
                }
            }
        }
    }
    return found;
}

}  // namespace Mirewick::Locale
