#pragma once

#include <string>

namespace Mirewick {
struct MapBuildingTemplateData;
}

namespace MirewickBench {

/// Buildings in the large saved town of the start-up and frame benchmarks.
constexpr int LARGE_TOWN_BUILDINGS = 1000;
/// Facilities (buildings that earn from visits) in the saved town of facilities; a frog cottage
/// stands after every `FACILITIES_PER_COTTAGE` of them.
constexpr int FACILITY_TOWN_FACILITIES = 300;
constexpr int FACILITIES_PER_COTTAGE = 3;

/// One variant of a planned town and the level it stands at.
struct TownVariant {
    const Mirewick::MapBuildingTemplateData* variant = nullptr;
    int level = 1;
};

/// A fresh folder under the system's temporary folder, named after `prefix`.
std::string MakeTempFolder(const std::string& prefix);

/// A copy of the authored content in `folder` with a map of 7 × 7 regions of 12 × 12 cells (the
/// authored 36 × 36 map cannot hold 1,000 buildings), the middle one the default.
bool WriteLargeMapContent(const std::string& folder, std::string& error);

/// Writes a saved town of `LARGE_TOWN_BUILDINGS` finished buildings into `dataFolder`, for the
/// content in `contentFolder`: the twelve authored variants in turn, each on free cells, the
/// first-time tutorial done and every region unlocked, written through the town records and the
/// save store exactly as the game writes them.
bool WriteLargeTown(const std::string& contentFolder, const std::string& dataFolder, std::string& error);

/// Writes a saved town of `FACILITY_TOWN_FACILITIES` finished facilities into `dataFolder`, last
/// played `secondsAway` ago: every variant that earns from visits but the town hall (a town has
/// one) at level 1 in turn, with a level-3 frog cottage after every `FACILITIES_PER_COTTAGE` of
/// them so that frogs come to visit.
bool WriteFacilityTown(const std::string& contentFolder, const std::string& dataFolder, double secondsAway,
                       std::string& error);

}  // namespace MirewickBench
