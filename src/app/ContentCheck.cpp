#include "app/ContentCheck.h"

#include <ostream>

#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationStaticData.h"
#include "engine/AppFolders.h"
#include "engine/Settings.h"
#include "persistence/ItemsContentSection.h"
#include "persistence/SO_PlayerItemDataStorage.h"
#include "ponds/PondsContentSection.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "world/ExpansionContentSection.h"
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

int ContentCheck::Run(const std::string& contentDir, const std::string& assetsDir, std::ostream& out,
                      std::ostream& err) {
    ContentErrors errors;
    std::unique_ptr<ContentDatabase> database = GameContent::Load(contentDir, assetsDir, errors);
    if (!database) {
        err << errors.Report();
        return EXIT_PROBLEMS;
    }
    const ContentDatabase& content = *database;
    out << "Content OK (" << contentDir
        << "): " << content.Require<ItemsContentSection>().Storage().AllPlayerItems.size() << " items, "
        << content.Require<BuildingsContentSection>().Catalogue().BuildingDatas.size() << " buildings, "
        << content.Require<DecorationsContentSection>().Catalogue().DecorationDataCollections.size()
        << " decorations, " << content.Require<PondsContentSection>().Catalogue().PondsTiles.size()
        << " pond variants, "
        << content.Require<ExpansionContentSection>().Data().ExpandMapDefaultDatas.size()
        << " land regions\n";
    return EXIT_OK;
}

}  // namespace Mirewick
