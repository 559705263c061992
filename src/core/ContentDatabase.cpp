#include "core/ContentDatabase.h"
#include "tutorial/DialoguesContentSection.h"
#include "tutorial/TutorialsContentSection.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "frogs/FrogsContentSection.h"
#include "core/ContentJsonParser.h"
#include "core/ContentNode.h"
#include "engine/AppFolders.h"
#include "persistence/ItemsContentSection.h"
#include "ponds/PondsContentSection.h"
#include "rewards/DailyRewardsContentSection.h"
#include "shop/ShopContentSection.h"
#include "world/ExpansionContentSection.h"

namespace Mirewick {

ContentDatabase::Sections ContentDatabase::DefaultSections() {
    Sections sections;
    sections.push_back(std::make_unique<ItemsContentSection>());
    sections.push_back(std::make_unique<BuildingsContentSection>());
    sections.push_back(std::make_unique<DecorationsContentSection>());
    sections.push_back(std::make_unique<PondsContentSection>());
    sections.push_back(std::make_unique<ExpansionContentSection>());
    sections.push_back(std::make_unique<ShopContentSection>());
    sections.push_back(std::make_unique<TutorialsContentSection>());
    sections.push_back(std::make_unique<FrogsContentSection>());
    sections.push_back(std::make_unique<DailyRewardsContentSection>());
    sections.push_back(std::make_unique<DialoguesContentSection>());
    return sections;
}

std::unique_ptr<ContentDatabase> ContentDatabase::Load(const std::string& contentDir,
                                                       const std::string& assetsDir, ContentErrors& errors) {
    return Load(contentDir, assetsDir, errors, DefaultSections());
}

namespace {

/// Runs one section's reading. Sections read through `ContentNode`, which checks every type and
/// range before it converts, so no JSON exception is expected; should one slip through all the
/// same, it becomes a problem of that file rather than ending the game.
template <class Read>
void Guarded(const std::string& file, ContentErrors& errors, Read read) {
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
    context.SetContentDir(contentDir);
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
        section.SetLoaded(true);
    }
    for (const auto& section : database->_sections) {
        if (section->IsLoaded()) {
            Guarded(section->FileName(), errors, [&] { section->Validate(context); });
        }
    }
    if (!errors.Empty()) {
        return nullptr;
    }
    return database;
}

const SO_PlayerItemDataStorage& ContentDatabase::Items() const {
    return Section<ItemsContentSection>()->Storage();
}

const SO_BuildingStaticDatas& ContentDatabase::Buildings() const {
    return Section<BuildingsContentSection>()->Catalogue();
}

const SO_DecorationStaticData& ContentDatabase::Decorations() const {
    return Section<DecorationsContentSection>()->Catalogue();
}

const SO_PondsTilesStaticDatas& ContentDatabase::Ponds() const {
    return Section<PondsContentSection>()->Catalogue();
}

const SO_ExpandMapStaticData& ContentDatabase::Expansion() const {
    return Section<ExpansionContentSection>()->Data();
}

const SO_ID* ContentDatabase::Sound(const std::string& id) const {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? nullptr : it->second.get();
}

}  // namespace Mirewick
