/*
 * Times the grid search on each scenario of a file and prints the lengths found. Run loads the map
 * first, because the scenarios are checked against its size, then builds the graph, reserves for
 * the search and runs the scenarios in file order. Results go to out and messages to err, so the
 * output can be read by another program.
 */
#include "PathBenchDriver.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "MovingAiMap.h"
#include "MovingAiScenarios.h"
#include "frogs/GridAStar.h"
#include "frogs/GridGraphSnapshot.h"

namespace PathBench {

namespace {

// The format must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

int PathBenchDriver::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: mirewick_pathbench FILE.map FILE.scen\n";
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    std::string error;
    const auto loadStart = Clock::now();
    const auto map = MovingAiMap::Load(args[0], error);
    if (!map) {
        err << error << "\n";
        return 1;
    }
    // Passing the map's size here ensures that the starts and goals given to NodeIndex below lie
    // on the map.
    const auto scenarios = MovingAiScenarios::Load(args[1], error, map->Width(), map->Height());
    if (!scenarios) {
        err << error << "\n";
        return 1;
    }
    const auto graph =
        GridGraphSnapshot::Build(args[0], GridGeometry::Unit(map->Width(), map->Height()), map->Cells());
    // Done before the timed loop, so its cost counts as preparation and not as part of the first
    // search.
    GridAStar::Reserve(*graph);
    const double prepareMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();

    // One result serves all searches, so its values must be used before the next FindPath call.
    GridAStar::Result result;
    double totalUs = 0.0;
    long long expanded = 0;
    const auto& all = scenarios->All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const MovingAiScenario& s = all[i];
        const int start = graph->NodeIndex(s.startX, s.startY);
        const int goal = graph->NodeIndex(s.goalX, s.goalY);
        // The clock encloses the search alone; finding the node numbers and printing stay outside
        // it.
        const auto t0 = Clock::now();
        GridAStar::FindPath(*graph, start, goal, result);
        const auto t1 = Clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        totalUs += us;
        expanded += result.nodesExpanded;
        out << i << ' ' << (result.found ? Format("%.8f", result.length) : std::string("-1")) << ' '
            << Format("%.3f", us) << '\n';
    }
    out << "total " << all.size() << ' ' << Format("%.3f", totalUs) << '\n';
    err << "# " << map->Width() << " x " << map->Height() << " map, " << graph->WalkableCount()
        << " passable cells, loaded and prepared in " << Format("%.3f", prepareMs) << " ms; " << expanded
        << " nodes expanded in all\n";
    return 0;
}

}  // namespace PathBench
