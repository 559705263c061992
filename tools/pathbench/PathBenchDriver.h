#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace PathBench {

/// `mirewick_pathbench FILE.map FILE.scen`: runs the game's grid search on every scenario and
/// prints `<index> <length> <microseconds>` per scenario (index from 0 in file order, length -1
/// when there is no path), then `total <scenarios> <microseconds>`, the sum of the searches.
/// Timings cover the search alone; loading and preparing the map is reported on `err`.
class PathBenchDriver {
public:
    /// Returns the exit code: 0, 1 for unreadable or malformed input, 2 for a wrong command line.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace PathBench
