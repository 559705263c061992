/*
 * Loads the whole content as a trial run and reports the outcome as text and an exit code. The
 * settings choose the folders, with the shipped ones as fallback; the loaded database serves only
 * for the summary and is freed on return.
 */
#include "core/ContentCheck.h"

#include <ostream>

#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/ContentDatabase.h"
#include "engine/AppFolders.h"
#include "engine/Settings.h"
#include "persistence/SO_PlayerItemDataStorage.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "world/SO_ExpandMapStaticData.h"

namespace Mirewick {

std::string ContentCheck::ContentDir(const Engine::Settings& settings) {
    return settings.contentDir.empty() ? Engine::AppFolders::ShippedDir("content") : settings.contentDir;
}

std::string ContentCheck::AssetsDir(const Engine::Settings& settings) {
    return settings.assetsDir.empty() ? Engine::AppFolders::ShippedDir("assets") : settings.assetsDir;
}

int ContentCheck::Run(const Engine::Settings& settings, std::ostream& out, std::ostream& err) {
    return Run(ContentDir(settings), AssetsDir(settings), out, err);
}

// Success writes one summary line to `out`, failure the full problem list to `err`; a single run
// never writes to both. The folders are used as given, so an empty one gets no shipped fallback
// here.
int ContentCheck::Run(const std::string& contentDir, const std::string& assetsDir, std::ostream& out,
                      std::ostream& err) {
    ContentErrors errors;
    std::unique_ptr<ContentDatabase> database = ContentDatabase::Load(contentDir, assetsDir, errors);
    if (!database) {
        err << errors.Report();
        return EXIT_PROBLEMS;
    }
    out << "Content OK (" << contentDir << "): " << database->Items().AllPlayerItems.size() << " items, "
        << database->Buildings().BuildingDatas.size() << " buildings, "
        << database->Decorations().DecorationDataCollections.size() << " decorations, "
        << database->Ponds().PondsTiles.size() << " pond variants, "
        << database->Expansion().ExpandMapDefaultDatas.size() << " land regions\n";
    return EXIT_OK;
}

}  // namespace Mirewick
