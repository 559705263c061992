/*
 * Resolves the content, asset and locale folders, then does a trial load of everything in them and
 * turns the outcome into an exit code. The content database is loaded first and the translation
 * catalogues are parsed next, whether or not that load worked. Both kinds of problem therefore
 * show up in one run, and the summary is printed only when neither occurred.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationStaticData.h"
#include "engine/AppFolders.h"
#include "engine/PoCatalogue.h"
#include "engine/Settings.h"
#include "persistence/ItemsContentSection.h"
#include "persistence/SO_PlayerItemDataStorage.h"
#include "ponds/PondsContentSection.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "world/ExpansionContentSection.h"
#include "world/SO_ExpandMapStaticData.h"

namespace Mirewick {

std::string ContentCheck::ContentDir(const Engine::Settings& settings) {
    // Only an empty setting falls back to the shipped folder; a path that was set is returned
    // unchecked.
    return settings.contentDir.empty() ? Engine::AppFolders::ShippedDir("content") : settings.contentDir;
}

std::string ContentCheck::AssetsDir(const Engine::Settings& settings) {
    return settings.assetsDir.empty() ? Engine::AppFolders::ShippedDir("assets") : settings.assetsDir;
}

std::string ContentCheck::LocaleDir(const Engine::Settings& settings) {
    // Goes through `ContentDir`, so overriding the content folder moves the translations with it.
    return LocaleDir(ContentDir(settings));
}

std::string ContentCheck::LocaleDir(const std::string& contentDir) {
    return contentDir + "/locale";
}

int ContentCheck::Run(const Engine::Settings& settings, std::ostream& out, std::ostream& err) {
    return Run(ContentDir(settings), AssetsDir(settings), out, err);
}

int ContentCheck::Run(const std::string& contentDir, const std::string& assetsDir, std::ostream& out,
                      std::ostream& err) {
    ContentErrors errors;
    std::unique_ptr<ContentDatabase> database = GameContent::Load(contentDir, assetsDir, errors);
    // The translations are checked too: a malformed one would leave its players in English.
    std::size_t translations = 0;
    bool catalogueProblems = false;
    // With an error code the iterator's constructor does not throw on a missing folder but yields
    // an empty range, so content without translations passes and reports 0.
    std::error_code ec;
    std::vector<std::filesystem::path> catalogues;
    for (const auto& file : std::filesystem::directory_iterator(LocaleDir(contentDir), ec)) {
        if (file.path().extension() == ".po" || file.path().extension() == ".pot") {
            catalogues.push_back(file.path());
        }
    }
    // Directory order is unspecified; sorting keeps the order of reported problems the same from
    // run to run.
    std::sort(catalogues.begin(), catalogues.end());
    for (const std::filesystem::path& path : catalogues) {
        std::string problem;
        // A failure does not end the loop, so each broken catalogue gets its own line. Templates
        // are parsed but not counted: two `.po` files and one `.pot` give 2 translations.
        if (!Engine::PoCatalogue::ReadFile(path.string(), problem)) {
            err << problem << "\n";
            catalogueProblems = true;
        } else if (path.extension() == ".po") {
            ++translations;
        }
    }
    if (!database) {
        err << errors.Report();
        return EXIT_PROBLEMS;
    }
    // Tested after the database, so a run with both faults has printed both before it returns.
    if (catalogueProblems) {
        return EXIT_PROBLEMS;
    }
    const ContentDatabase& content = *database;
    out << "Content OK (" << contentDir
        << "): " << content.Require<ItemsContentSection>().Storage().AllPlayerItems.size() << " items, "
        << content.Require<BuildingsContentSection>().Catalogue().BuildingDatas.size() << " buildings, "
        << content.Require<DecorationsContentSection>().Catalogue().DecorationDataCollections.size()
        << " decorations, " << content.Require<PondsContentSection>().Catalogue().PondsTiles.size()
        << " pond variants, "
        << content.Require<ExpansionContentSection>().Data().ExpandMapDefaultDatas.size() << " land regions, "
        << translations << " translations\n";
    return EXIT_OK;
}

}  // namespace Mirewick
