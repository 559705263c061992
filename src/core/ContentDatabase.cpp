#include "core/ContentDatabase.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/ContentNode.h"
#include "core/TypeName.h"
#include "engine/AppFolders.h"

namespace Mirewick {

namespace {

/// The parser's message without its "[json.exception…]" prefix.
std::string ParseMessage(const std::exception& e) {
    std::string message = e.what();
    std::size_t end = message.find("] ");
    return end == std::string::npos ? message : message.substr(end + 2);
}

}  // namespace

std::unique_ptr<ContentDatabase> ContentDatabase::Load(const std::string& contentDir,
                                                       const std::string& assetsDir, ContentErrors& errors,
                                                       Sections sections) {
    std::unique_ptr<ContentDatabase> database(new ContentDatabase());
    database->_sections = std::move(sections);

    std::error_code ec;
    if (contentDir.empty() || !std::filesystem::is_directory(contentDir, ec)) {
        errors.Add(contentDir.empty() ? "content" : contentDir, "", "content folder not found");
        return nullptr;
    }
    if (!assetsDir.empty() && !std::filesystem::is_directory(assetsDir, ec)) {
        errors.Add(assetsDir, "", "assets folder not found");
        return nullptr;
    }

    ContentLoadContext context(assetsDir, errors, database->_sections, database->_sounds);
    std::vector<nlohmann::json> documents(database->_sections.size());
    for (std::size_t i = 0; i < database->_sections.size(); ++i) {
        ContentSection& section = *database->_sections[i];
        const std::string file = section.FileName();
        const std::filesystem::path path = std::filesystem::path(contentDir) / file;
        if (!std::filesystem::is_regular_file(path, ec)) {
            if (section.IsRequired()) {
                errors.Add(file, "", "file not found in " + contentDir);
            }
            continue;
        }
        std::optional<std::string> text = Engine::AppFolders::ReadText(path.string());
        if (!text) {
            errors.Add(file, "", "file cannot be read");
            continue;
        }
        try {
            documents[i] = nlohmann::json::parse(*text);
        } catch (const nlohmann::json::parse_error& e) {
            errors.Add(file, "", "invalid JSON: " + ParseMessage(e));
            continue;
        }
        ContentNode root(&documents[i], file, "", &errors);
        if (!root.ExpectObject()) {
            continue;
        }
        section.Load(root, context);
        root.RejectUnknownFields();
        section.SetLoaded(true);
    }
    for (const auto& section : database->_sections) {
        if (section->IsLoaded()) {
            section->Validate(context);
        }
    }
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
