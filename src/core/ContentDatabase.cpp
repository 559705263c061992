/*
 * Loads the authored content in two passes over the list of sections. The first parses each file
 * and lets its section read it; the second validates the sections that were read, once all of them
 * have had their turn. Problems gather in the caller's error list, and the database is handed out
 * only if that list is empty at the end.
 */
#include "core/ContentDatabase.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/ContentJsonParser.h"
#include "core/ContentNode.h"
#include "core/TypeName.h"
#include "engine/AppFolders.h"

namespace Mirewick {

namespace {

/// Runs one section's reading. Sections read through `ContentNode`, which checks every type and
/// range before it converts, so no JSON exception is expected; should one slip through all the
/// same, it becomes a problem of that file rather than ending the game.
template <class Read>
void Guarded(const std::string& file, ContentErrors& errors, Read read) {
    // Only JSON exceptions are turned into problems; others pass through to the caller of `Load`.
    try {
        read();
    } catch (const nlohmann::json::exception& e) {
        errors.Add(file, "", std::string("could not be read: ") + e.what());
    }
}

}  // namespace

std::unique_ptr<ContentDatabase> ContentDatabase::Load(const std::string& contentDir,
                                                       const std::string& assetsDir, ContentErrors& errors,
                                                       Sections sections) {
    // The constructor is private, which rules out `std::make_unique`.
    std::unique_ptr<ContentDatabase> database(new ContentDatabase());
    database->_sections = std::move(sections);

    std::error_code ec;
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // not found.
    if (contentDir.empty() || !std::filesystem::is_directory(contentDir, ec)) {
        errors.Add(contentDir.empty() ? "content" : contentDir, "", "content folder not found");
        return nullptr;
    }
    if (!assetsDir.empty() && !std::filesystem::is_directory(assetsDir, ec)) {
        errors.Add(assetsDir, "", "assets folder not found");
        return nullptr;
    }

    ContentLoadContext context(assetsDir, errors, database->_sections, database->_sounds);
    context.SetContentDir(contentDir);
    // Sized once up front, because each root node points at its element and growing the vector
    // would move it. The documents also outlive the validation pass below.
    std::vector<nlohmann::json> documents(database->_sections.size());
    for (std::size_t i = 0; i < database->_sections.size(); ++i) {
        ContentSection& section = *database->_sections[i];
        const std::string file = section.FileName();
        const std::filesystem::path path = std::filesystem::path(contentDir) / file;
        if (!std::filesystem::is_regular_file(path, ec)) {
            if (section.IsRequired()) {
                errors.Add(file, "", "file not found in " + contentDir);
            }
            // A missing optional file is no problem: its section stays unloaded and is not
            // validated.
            continue;
        }
        std::optional<std::string> text = Engine::AppFolders::ReadText(path.string());
        if (!text) {
            errors.Add(file, "", "file cannot be read");
            continue;
        }
        std::optional<nlohmann::json> document = ContentJsonParser::Parse(*text, file, errors);
        if (!document) {
            continue;
        }
        documents[i] = std::move(*document);
        ContentNode root(&documents[i], file, "", &errors);
        if (!root.ExpectObject()) {
            continue;
        }
        Guarded(file, errors, [&] {
            section.Load(root, context);
            root.RejectUnknownFields();
        });
        // Reached even when the reading added problems, so validation can still report more about
        // this section in the same run.
        section.SetLoaded(true);
    }
    for (const auto& section : database->_sections) {
        if (section->IsLoaded()) {
            Guarded(section->FileName(), errors, [&] { section->Validate(context); });
        }
    }
    // Looks at the whole list, so problems already in it before the call also make the load fail.
    if (!errors.Empty()) {
        return nullptr;
    }
    return database;
}

std::string ContentDatabase::MissingSection(const std::type_info& type) {
    return "the content has no section " + TypeName::Of(type) +
           ": it is missing from the list of sections loaded";
}

const SO_ID* ContentDatabase::Sound(const std::string& id) const {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? nullptr : it->second.get();
}

}  // namespace Mirewick
