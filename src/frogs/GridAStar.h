#pragma once

#include <vector>

class GridGraphSnapshot;

/// A* over one scanned grid graph: 8-connected moves (cost 1 straight, √2 diagonal) with no
/// corner cutting, the octile distance as heuristic, a binary heap ordered by f and then by
/// larger g (deeper nodes first among equals, which expands fewer nodes on open ground). Costs
/// are summed in fixed point, so they are exact and compare as integers.
///
/// Each thread keeps one set of search arrays, grown to the largest graph it has searched and
/// reused: a generation stamp per node tells this search's entries from stale ones, so a search
/// allocates nothing and clears nothing. Safe to run on any number of threads at once over the
/// same snapshot.
class GridAStar {
public:
    struct Result {
        bool found = false;
        /// Node indices from start to goal, both included.
        std::vector<int> nodes;
        /// Length of the path in node steps (straight 1, diagonal √2), summed exactly.
        double length = 0.0;
        /// Nodes taken off the heap and closed.
        int nodesExpanded = 0;
    };

    /// The shortest path between two nodes; not found when either is blocked or they lie in
    /// different areas (checked before searching, so an unreachable goal costs nothing).
    static Result FindPath(const GridGraphSnapshot& graph, int startNode, int goalNode);
    /// Same, writing into `result` so a caller that searches in a loop reuses its vector.
    static void FindPath(const GridGraphSnapshot& graph, int startNode, int goalNode, Result& result);
    /// Grows this thread's search arrays for the graph now, so the first search does not pay.
    static void Reserve(const GridGraphSnapshot& graph);
};
