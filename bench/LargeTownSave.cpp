/*
 * Prepares on disk what a benchmarked game loads: a copy of the content with a larger map, and a
 * saved town standing on it. The map content has to be written first, because `WriteTown` loads
 * that folder and plans for its full 84 cells a side. The two public town writers differ in the
 * variants they choose, the building count and the time away, and share everything else. Saving
 * goes through the process-wide `StaticJsonPrefs` and `StaticInterface`, so two towns must not be
 * written at once.
 */
#include "LargeTownSave.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentCheck.h"
#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/ContentDatabase.h"
#include "core/ContentErrors.h"
#include "core/StaticInterface.h"
#include "engine/DateTime.h"
#include "engine/Settings.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/StaticJsonPrefs.h"
#include "time/IRuntimeTimerController.h"
#include "tutorial/PlayerTutorialData.h"
#include "tutorial/TutorialsContentSection.h"
#include "world/ExpansionContentSection.h"
#include "world/SO_BuildingID.h"
#include "world/SO_ExpandMapStaticData.h"

namespace MirewickBench {

using namespace Mirewick;

namespace {

constexpr int REGION_SIDE = 12;
// An odd number, so that one region is the exact middle: 7 / 2 = 3 leaves three on either side.
constexpr int REGIONS_PER_SIDE = 7;
constexpr const char* PASSWORD = "Hq3Lp";

/// The device's clock, for the unique IDs the town gives its records while the save is written.
class WritingClock : public IRuntimeTimerController {
public:
    explicit WritingClock(Engine::DateTime now) : _now(now) {}
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    // Time stands still here: every reading during the write gives the moment passed to the
    // constructor.
    Engine::DateTime CurrentTime_DateTime() const override { return _now; }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return _now; }

private:
    Engine::DateTime _now;
};

/// Where each building of the town stands.
struct Placement {
    std::string variant;
    int level = 1;
    // The footprint's lowest x and y; the building reaches from here towards higher x and y.
    Engine::Vec2Int anchor;
};

/// The variants in turn, each at the first anchor (row by row) where its footprint finds free
/// cells; fewer than `count` when the map is full.
std::vector<Placement> PlanTown(const std::vector<TownVariant>& turn, int count, int side) {
    // One flag per cell, row by row: with a side of 84, cell (3, 2) is at 2 * 84 + 3 = 171.
    std::vector<bool> taken(std::size_t(side * side), false);
    auto fits = [&](int ax, int ay, Engine::Vec2Int size) {
        // Tested before any cell is read: a footprint 3 wide at x = 82 would end at 85, past 84,
        // and its index would run on into the next row.
        if (ax + size.x > side || ay + size.y > side) {
            return false;
        }
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (taken[std::size_t((ay + y) * side + ax + x)]) {
                    return false;
                }
            }
        }
        return true;
    };
    std::vector<Placement> town;
    // The empty test also keeps the modulo below from dividing by zero.
    for (int i = 0; i < count && !turn.empty(); ++i) {
        const TownVariant& t = turn[std::size_t(i) % turn.size()];
        const MapBuildingTemplateData& v = *t.variant;
        bool placed = false;
        // The search starts again at the first cell for each building, so a small one can fill a
        // gap that larger ones left. A variant without an ID skips the search and counts as not
        // placed.
        for (int y = 0; y < side && !placed && v.VariantID; ++y) {
            for (int x = 0; x < side && !placed; ++x) {
                if (!fits(x, y, v.Footprint)) {
                    continue;
                }
                for (int dy = 0; dy < v.Footprint.y; ++dy) {
                    for (int dx = 0; dx < v.Footprint.x; ++dx) {
                        taken[std::size_t((y + dy) * side + x + dx)] = true;
                    }
                }
                town.push_back({v.VariantID->ID, t.level, {x, y}});
                placed = true;
            }
        }
        if (!placed) {
            // Going on with the next variant would break the turn; the short plan tells the caller
            // instead.
            break;
        }
    }
    return town;
}

}  // namespace

std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // `mkdtemp` replaces the six X in place, so `pattern` holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

bool WriteLargeMapContent(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // No overwrite option is given, so a file already present in `folder` makes the copy fail.
    fs::copy(ContentCheck::ContentDir(Engine::Settings{}), folder, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy the content: " + ec.message();
        return false;
    }
    std::ifstream in(fs::path(folder) / "expansion.json");
    // Parsing without exceptions: a missing or malformed file gives a discarded value, tested
    // next.
    nlohmann::json expansion = nlohmann::json::parse(in, nullptr, false);
    if (expansion.is_discarded()) {
        error = "cannot read expansion.json";
        return false;
    }
    nlohmann::json regions = nlohmann::json::array();
    const int middle = REGIONS_PER_SIDE / 2;
    for (int ry = 0; ry < REGIONS_PER_SIDE; ++ry) {
        for (int rx = 0; rx < REGIONS_PER_SIDE; ++rx) {
            const bool home = rx == middle && ry == middle;
            // The end index is exclusive and equals the next region's start: the middle region, rx
            // = ry = 3, runs from 36 up to but not including 48.
            regions.push_back({{"IsDefaultExpand", home},
                               {"IsUnlocked", home},
                               {"StartMatrixIndex", {rx * REGION_SIDE, ry * REGION_SIDE}},
                               {"EndMatrixIndex", {(rx + 1) * REGION_SIDE, (ry + 1) * REGION_SIDE}}});
        }
    }
    // Only the region list is replaced; the file's other settings stay as authored.
    expansion["ExpandMapDefaultDatas"] = regions;
    std::ofstream(fs::path(folder) / "expansion.json") << expansion.dump(2);
    return true;
}

namespace {

/// Writes the town `choose` plans for the content in `contentFolder` into `dataFolder`: `count`
/// finished buildings, the first-time tutorial done and every region unlocked, last played
/// `secondsAway` ago, written through the town records and the save store exactly as the game
/// writes them.
bool WriteTown(const std::string& contentFolder, const std::string& dataFolder,
               const std::function<std::vector<TownVariant>(const SO_BuildingStaticDatas&)>& choose,
               int count, double secondsAway, std::string& error) {
    Engine::Settings settings;
    settings.contentDir = contentFolder;
    ContentErrors errors;
    auto content =
        GameContent::Load(ContentCheck::ContentDir(settings), ContentCheck::AssetsDir(settings), errors);
    if (!content) {
        error = errors.Report();
        return false;
    }
    const auto* tutorials = content->Section<TutorialsContentSection>();
    if (!tutorials) {
        error = "the content has no tutorials";
        return false;
    }
    // The chosen variants point into the catalogue, so `content` must live until the plan has
    // copied their IDs.
    const std::vector<Placement> plan =
        PlanTown(choose(content->Require<Mirewick::BuildingsContentSection>().Catalogue()), count,
                 REGIONS_PER_SIDE * REGION_SIDE);
    // Checked before the save store is touched, so a town that does not fit leaves no partial
    // save.
    if (int(plan.size()) != count) {
        error = "the map has no room for the town";
        return false;
    }

    StaticJsonPrefs::Configure(dataFolder, PASSWORD);
    StaticJsonPrefs::InitializeData();
    // Every date counts back from the last play, not from today: for 30 days away, construction
    // began 32 days ago and finished 31 days ago, so the buildings were done before the player
    // left.
    const Engine::DateTime now = Engine::DateTime::SystemNow().AddSeconds(-secondsAway);
    const std::int64_t built = now.AddSeconds(-2.0 * 86400.0).Ticks();
    const std::int64_t finished = now.AddSeconds(-86400.0).Ticks();

    WritingClock clock(now);
    StaticInterface::RuntimeTimerController = &clock;
    PlayerWorldData town(content->Require<Mirewick::ExpansionContentSection>().Data().ExpandMapDefaultDatas);
    // The plan uses the whole map without regard to regions, so none may stay locked under a
    // building.
    for (auto& region : town.MapDatas) {
        region->IsUnlocked = true;
    }
    for (const Placement& p : plan) {
        town.AddingBuilding(std::make_shared<World::PlayerBuildingData>(p.variant, p.level, p.anchor, built,
                                                                        finished, 0.0f, "", 0, 0, false));
    }
    town.SaveTownName("Great Bog");
    town.SaveExpandData();
    town.SaveBuildingData();
    // The static points at the local `clock`, so it has to be cleared before that goes out of
    // scope, and only after the records are saved.
    StaticInterface::RuntimeTimerController = nullptr;

    PlayerCurrencyData wallet;
    wallet.PlayerPebbles = 250000;
    wallet.PlayerShinyPebbles = 500;
    wallet.SaveData();
    PlayerTutorialData(tutorials->All()).SaveTutorial(tutorials->FirstTimeTutorial());

    StaticJsonPrefs::SetInt(PlayerDataManager::IS_FOUND_PLAYER_DATA_KEY, 1);
    // The same moved-back time is stored here as the last save, which carries `secondsAway` into
    // the save.
    StaticJsonPrefs::SetString(PlayerDataManager::PLAYER_LAST_SAVED_TIME_DATE_DATA_KEY, now.ToGeneralText());
    // The flush has to come before the store is configured away from `dataFolder`.
    const bool written = StaticJsonPrefs::FlushCachedData();
    StaticJsonPrefs::Configure("", PASSWORD);
    if (!written) {
        error = "the save could not be written";
    }
    return written;
}

}  // namespace

bool WriteLargeTown(const std::string& contentFolder, const std::string& dataFolder, std::string& error) {
    auto everyVariant = [](const SO_BuildingStaticDatas& catalogue) {
        std::vector<TownVariant> turn;
        for (const MapBuildingTemplateData& v : catalogue.BuildingTemplateTemplates) {
            // `v` is a reference, so this address is the catalogue's own entry and outlasts the
            // loop.
            turn.push_back({&v, 1});
        }
        return turn;
    };
    // The list holds a single round, which `PlanTown` repeats: twelve variants make 83 full rounds
    // and then the first four again.
    return WriteTown(contentFolder, dataFolder, everyVariant, LARGE_TOWN_BUILDINGS, 0.0, error);
}

bool WriteFacilityTown(const std::string& contentFolder, const std::string& dataFolder, double secondsAway,
                       std::string& error) {
    auto facilities = [](const SO_BuildingStaticDatas& catalogue) {
        std::vector<TownVariant> earning;
        const MapBuildingTemplateData* house = nullptr;
        for (const MapBuildingTemplateData& v : catalogue.BuildingTemplateTemplates) {
            if (!v.VariantID || v.VariantID->ID == "TownHall") {
                continue;
            }
            // The cottage is picked out before the income test, so it never joins the earning
            // variants, wherever it stands in the catalogue.
            if (v.VariantID->ID == "ResidentHouse") {
                house = &v;
            } else if (const SO_BuildingDataPerLevel* first =
                           catalogue.GetBuildingLevelDataByID(v.VariantID->ID, 1);
                       first && first->IdleIncomeData.IsIdleIncomeActive) {
                earning.push_back({&v, 1});
            }
        }
        // The whole town in order, so that the turn never ends between a facility and its cottage.
        std::vector<TownVariant> turn;
        // Without a cottage or an earning variant the turn stays empty, and `WriteTown` then fails
        // on the building count.
        for (int i = 0; i < FACILITY_TOWN_FACILITIES && house && !earning.empty(); ++i) {
            turn.push_back(earning[std::size_t(i) % earning.size()]);
            // True for i = 2, 5, 8 and so on up to 299, so the last facility also gets its
            // cottage.
            if (i % FACILITIES_PER_COTTAGE == FACILITIES_PER_COTTAGE - 1) {
                turn.push_back({house, 3});
            }
        }
        return turn;
    };
    // 300 + 300 / 3 = 400, exactly the length of the turn, so `PlanTown` goes through it once.
    const int buildings = FACILITY_TOWN_FACILITIES + FACILITY_TOWN_FACILITIES / FACILITIES_PER_COTTAGE;
    return WriteTown(contentFolder, dataFolder, facilities, buildings, secondsAway, error);
}

}  // namespace MirewickBench
