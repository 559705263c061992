#pragma once

#include <string>

namespace MirewickBench {

/// Buildings in the large saved town of the start-up and frame benchmarks.
constexpr int LARGE_TOWN_BUILDINGS = 1000;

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

}  // namespace MirewickBench
